// The editor as the AAX build compiles it: its graphics context names no bundle, and the value
// entry opens with text 1.25 times the label's size.
#include <gtest/gtest.h>

#include "IGraphics.h"
#include "IPlugAAX.h"
#include "IPlug_include_in_plug_src.h"
#include "IValueEntryControl.h"
#include "Veltoran.h"

using namespace iplug::igraphics;

TEST(EditorAAXBuild, NoBundleAndALargerValueEntry)
{
  auto* plug = dynamic_cast<Veltoran*>(iplug::MakePlug(iplug::InstanceInfo{}));
  ASSERT_NE(plug, nullptr);
  const char* bundleID = nullptr;
  std::vector<std::string> searched;
  auto makeGraphics = plug->mMakeGraphicsFunc;
  plug->mMakeGraphicsFunc = [&]() {
    IGraphics* pGraphics = makeGraphics();
    bundleID = pGraphics->GetBundleID();
    searched = pGraphics->GetResourcePaths();
    return pGraphics;
  };
  plug->OnParamReset(iplug::kReset);
  plug->OpenWindow(nullptr);
  ASSERT_NE(plug->GetUI(), nullptr);
  EXPECT_STREQ(bundleID, "");
  EXPECT_EQ(searched.size(), 1u) << "no shared locations";

  IGraphics& g = *plug->GetUI();
  const IMouseMod left(true);
  g.OnMouseDblClick(356, 289, left);
  g.OnMouseUp(356, 289, left);
  ASSERT_NE(g.GetValueEntry(), nullptr);
  EXPECT_EQ(g.GetValueEntry()->GetText().mSize, 21.25f);
  plug->CloseWindow();
  EXPECT_EQ(static_cast<iplug::IPlugAAX*>(plug)->Release(), 0u);
}
