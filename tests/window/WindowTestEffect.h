// A small effect with an editor built from the framework's controls and the editor's own
// images and font, for the window tests: the same class makes the bundle that the tests open
// in an X11 window and, in the test process, the headless editor those windows are compared
// with.
//
// Editor (468 x 339, draw scale 0.67 .. 1.5, corner handle of 17): the background; a knob for
// Gain at (32, 38) that opens the value entry on a double click; a slider for Delay at
// (166, 22); a switch for Bypass at (50, 156); a text of the Gain value.
// Output = gain x input.
#pragma once

#include <string>

#include "IPlugVST3.h"

enum EWindowTestParams
{
  kTestGain,   // -12 .. 12 dB, step 0.1, default 0
  kTestDelay,  // 0 .. 15 ms, default 5
  kTestSwitch, // off / on
  kNumWindowTestParams
};

enum EWindowTestTags
{
  kTagGainText = 1
};

class WindowTestEffect final : public iplug::IPlugVST3
{
public:
  // resourceFolder: where the editor finds its images and font; empty for the bundle's own.
  explicit WindowTestEffect(const std::string& resourceFolder = "");

  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;

  static constexpr int kEditorWidth = 468;
  static constexpr int kEditorHeight = 339;
  static constexpr float kMinScale = 0.67f;
  static constexpr float kMaxScale = 1.5f;

private:
  void LayoutEditor(iplug::igraphics::IGraphics* pGraphics);

  std::string mResourceFolder;
};
