// The plug-in class as the AAX build compiles it.
#include <gtest/gtest.h>

#include "IPlugAAX.h"
#include "IPlug_include_in_plug_src.h"
#include "VeltoranConfig.h"

TEST(VeltoranAAXBuild, IsAnAAXInstanceWithoutABundleIdentifier) {
  auto* plug = dynamic_cast<iplug::IPlugAAX*>(iplug::MakePlug(iplug::InstanceInfo{}));
  ASSERT_NE(plug, nullptr);
  EXPECT_STREQ(plug->GetBundleID(), "");
  // The rest of the record comes from the same constants as in the VST3 build.
  const iplug::Config& config = plug->GetConfig();
  EXPECT_EQ(config.mNParams, 19);
  EXPECT_EQ(config.mChannelIOStr, veltoran::config::kChannelIO);
  EXPECT_EQ(config.mVendorVersion, veltoran::config::kVersion);
  EXPECT_EQ(config.mUniqueID, veltoran::config::kUniqueID);
  EXPECT_EQ(config.mMfrID, veltoran::config::kMfrID);
  EXPECT_EQ(config.mPlugWidth, veltoran::config::kEditorWidth);
  EXPECT_EQ(plug->Release(), 0u);
}
