// A plug-in on the AAX base, built as the AAX library's plug-in class would be, recording the
// hooks that the framework calls, with an editor of 100 x 80 layout units whose background is
// an image of the editor's resources; and the switch that makes MakePlug fail.
#pragma once

#include <string>
#include <vector>

#include "IPlugAAX.h"

class TestAAXPlugin : public iplug::IPlugAAX {
public:
  // Two parameters; "1-1 2-2"; the latency it reports at every reset.
  static constexpr int kLatency = 123;

  explicit TestAAXPlugin(const iplug::InstanceInfo& info);

  void OnParamChange(int paramIdx) override;
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  void OnReset() override;
  // Writes each input sample times two plus the channel index to the output (after switching
  // off mSwitchOffInBlock).
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;

  std::vector<std::string> mEvents;
  // A parameter that the next block switches to 0 through the framework, as a plug-in releases
  // a solo at the start of a block; -1 for none.
  int mSwitchOffInBlock = -1;
  std::vector<int> mBlockSizes;
  // The image that the editor's layout attaches as its background.
  std::string mEditorBackground = "Background.png";
};

// Set, MakePlug throws instead of making a plug-in.
extern bool gMakePlugThrows;
