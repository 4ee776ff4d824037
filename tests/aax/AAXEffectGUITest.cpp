// The framework's AAX editor object, as the host drives it: bound to an instance of the test
// plug-in, it opens the instance's editor headless on the library's embedded resources, draws
// it at the host's wake-ups and closes it, and refuses what the host gets wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AAX_CModuleObject.h"
#include "AAX_CUnknown.h"
#include "AAX_IEffectGUI.h"
#include "HeadlessBackend.h"
#include "IGraphics.h"
#include "IPlugAAX.h"
#include "RecordingHost.h"
#include "TestAAXPlugin.h"

namespace {

// An effect instance of some other library: it offers the interface, but is no plug-in of
// this one.
class ForeignInstance : public AAX_CUnknown<AAX_IEffectParameters> {
public:
  AAX_Result Initialize(IACFUnknown*) override { return AAX_SUCCESS; }
  AAX_Result Uninitialize() override { return AAX_SUCCESS; }
  AAX_Result GetNumberOfParameters(int32_t*) const override { return AAX_SUCCESS; }
  AAX_Result GetParameterInfo(int32_t, AAX_ParameterInfo*) const override { return AAX_SUCCESS; }
  AAX_Result UpdateParameterNormalizedValue(int32_t, double) override { return AAX_SUCCESS; }
  AAX_Result GetChunkSize(uint32_t*) const override { return AAX_SUCCESS; }
  AAX_Result GetChunk(void*, uint32_t) const override { return AAX_SUCCESS; }
  AAX_Result SetChunk(const void*, uint32_t) override { return AAX_SUCCESS; }
};

// An instance of the test plug-in and an editor object, both held as the host holds them.
class AAXEffectGUITest : public ::testing::Test {
protected:
  AAXEffectGUITest()
      : mInstance(iplug::CreateAAXEffectParameters()), mGUI(iplug::CreateAAXEffectGUI()) {}
  ~AAXEffectGUITest() override {
    if (mGUI != nullptr) {
      EXPECT_EQ(mGUI->Release(), 0u);
    }
    if (mInstance != nullptr) {
      EXPECT_EQ(mInstance->Release(), 0u);
    }
    EXPECT_EQ(AAX_CModuleObject::NumAlive(), 0);
  }

  TestAAXPlugin& Plugin() { return *dynamic_cast<TestAAXPlugin*>(mInstance); }

  AAX_IEffectParameters* mInstance;
  AAX_IEffectGUI* mGUI;
};

}  // namespace

TEST_F(AAXEffectGUITest, OpensDrawsAndClosesTheInstancesEditorHeadless) {
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  ASSERT_EQ(mGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  iplug::igraphics::IGraphics* pUI = Plugin().GetUI();
  ASSERT_NE(pUI, nullptr);
  EXPECT_EQ(pUI->NControls(), 1) << "laid out";
  EXPECT_EQ(pUI->GetEmbeddedResources(), &iplug::FindEmbeddedResource);

  float width = 0.f;
  float height = 0.f;
  ASSERT_EQ(mGUI->GetViewSize(&width, &height), AAX_SUCCESS);
  EXPECT_EQ(width, 100.f);
  EXPECT_EQ(height, 80.f);
  pUI->Resize(100, 80, 1.5f);
  ASSERT_EQ(mGUI->GetViewSize(&width, &height), AAX_SUCCESS);
  EXPECT_EQ(width, 150.f);
  EXPECT_EQ(height, 120.f);

  const auto& screen = dynamic_cast<const iplug::igraphics::HeadlessBackend&>(*pUI->GetBackend());
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
  EXPECT_EQ(screen.NFrames(), 1);
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
  EXPECT_EQ(screen.NFrames(), 1) << "nothing changed";

  EXPECT_EQ(mGUI->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_EQ(Plugin().GetUI(), nullptr);
  EXPECT_EQ(mGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  EXPECT_NE(Plugin().GetUI(), nullptr);
  EXPECT_EQ(mGUI->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(Plugin().GetUI(), nullptr);
}

TEST_F(AAXEffectGUITest, RefusesWhatItCannotShow) {
  aaxhost::RecordingHost host;
  auto* foreign = new ForeignInstance;
  float width = 0.f;
  float height = 0.f;
  EXPECT_EQ(mGUI->CreateViewContents(nullptr), AAX_ERROR_NULL_OBJECT) << "not bound yet";
  EXPECT_EQ(mGUI->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mGUI->Initialize(&host), AAX_ERROR_NULL_OBJECT) << "no effect instance";
  EXPECT_EQ(mGUI->Initialize(foreign), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(foreign->Release(), 0u) << "the foreign instance is not kept";
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  EXPECT_EQ(mGUI->Initialize(mInstance), AAX_ERROR_INVALID_ARGUMENT) << "bound already";

  EXPECT_EQ(mGUI->GetViewSize(&width, &height), AAX_ERROR_NULL_OBJECT) << "no view open";
  EXPECT_EQ(mGUI->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
  ASSERT_EQ(mGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  EXPECT_EQ(mGUI->GetViewSize(nullptr, &height), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mGUI->GetViewSize(&width, nullptr), AAX_ERROR_INVALID_ARGUMENT);
}

TEST_F(AAXEffectGUITest, AnEditorThatCannotOpenIsNoView) {
  Plugin().mEditorBackground = "Nowhere.png";
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  testing::internal::CaptureStderr();
  EXPECT_EQ(mGUI->CreateViewContents(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Nowhere.png"), std::string::npos);
  float width = 0.f;
  float height = 0.f;
  EXPECT_EQ(mGUI->GetViewSize(&width, &height), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
}

TEST_F(AAXEffectGUITest, AWindowThatCannotBeMadeIsNoView) {
  const bool hadDisplay = std::getenv("DISPLAY") != nullptr;
  const std::string display = hadDisplay ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  int parentWindow = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(mGUI->CreateViewContents(&parentWindow), AAX_ERROR_NULL_OBJECT);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("window not opened"), std::string::npos);
  EXPECT_EQ(Plugin().GetUI(), nullptr);
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
  if (hadDisplay) {
    setenv("DISPLAY", display.c_str(), 1);
  }
}

// Two editor objects of one instance: while one shows it, the other is refused rather than
// closing the first one's view.
TEST_F(AAXEffectGUITest, OneInstanceShowsOneView) {
  AAX_IEffectGUI* second = iplug::CreateAAXEffectGUI();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  ASSERT_EQ(second->Initialize(mInstance), AAX_SUCCESS);
  ASSERT_EQ(mGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  iplug::igraphics::IGraphics* pFirstView = Plugin().GetUI();
  EXPECT_EQ(second->CreateViewContents(nullptr), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(second->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_EQ(Plugin().GetUI(), pFirstView);
  EXPECT_EQ(mGUI->DeleteViewContents(), AAX_SUCCESS);
  EXPECT_EQ(second->CreateViewContents(nullptr), AAX_SUCCESS);
  EXPECT_EQ(second->Release(), 0u);
  EXPECT_EQ(Plugin().GetUI(), nullptr);
}

// The editor object keeps its instance alive while bound: a host that gives the instance back
// first, and then the editor object without unbinding it, leaves nothing behind.
TEST_F(AAXEffectGUITest, HoldsItsInstanceUntilItGoes) {
  ASSERT_EQ(mGUI->Initialize(mInstance), AAX_SUCCESS);
  ASSERT_EQ(mGUI->CreateViewContents(nullptr), AAX_SUCCESS);
  EXPECT_EQ(mInstance->Release(), 1u);
  mInstance = nullptr;
  EXPECT_EQ(AAX_CModuleObject::NumAlive(), 2);
  EXPECT_EQ(mGUI->TimerWakeup(), AAX_SUCCESS);
  EXPECT_EQ(mGUI->Release(), 0u);
  mGUI = nullptr;
}
