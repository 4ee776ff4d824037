/*
 * Builds a test plug-in on the AAX base that records each framework hook it receives as a text
 * line in mEvents, and the size of each audio block in mBlockSizes. ProcessBlock writes a fixed
 * function of the input, so tests can check the output. It can also switch off one parameter at
 * the start of the next block. MakePlug either builds the plug-in or throws, depending on
 * gMakePlugThrows. The editor's background name is read only when the layout runs, so a test may
 * change mEditorBackground before opening the editor.
 */
#include "TestAAXPlugin.h"

#include <stdexcept>

#include "IGraphics.h"
#include "IPlug_include_in_plug_src.h"

// False until a test sets it, so MakePlug builds a plug-in by default.
bool gMakePlugThrows = false;

namespace {

iplug::Config MakeConfig() {
  return iplug::Config(2, 0, "1-1 2-2", "Tester", "Tester Product", "Maker", 0x10003, 0x7A4B6665,
                       0x57716E6F, 0, false, false, false, false, 0, true, 468, 339, 234, 936,
                       169, 678, false, "");
}

}  // namespace

TestAAXPlugin::TestAAXPlugin(const iplug::InstanceInfo& info) : IPlugAAX(info, MakeConfig()) {
  // Default -6 dB, range -60 to 12, step 0.1.
  GetParam(0)->InitDouble("Gain", -6., -60., 12., 0.1, "dB");
  GetParam(1)->InitEnum("Mode", 1, 3, "", 0, "", "A", "B", "C");
  mMakeGraphicsFunc = [this]() { return iplug::igraphics::MakeGraphics(*this, 100, 80, 60, 1.f); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* pGraphics) {
    pGraphics->AttachBackground(mEditorBackground.c_str());
  };
}

void TestAAXPlugin::OnParamChange(int paramIdx) {
  mEvents.push_back("change " + std::to_string(paramIdx));
}

void TestAAXPlugin::OnParamChangeUI(int paramIdx, iplug::EParamSource source) {
  mEvents.push_back("ui " + std::to_string(paramIdx) + " " + std::to_string(source));
}

void TestAAXPlugin::OnReset() {
  // The sample rate is truncated to an int, so 44100.0 is recorded as "reset at 44100".
  mEvents.push_back("reset at " + std::to_string(static_cast<int>(GetSampleRate())));
  SetLatency(kLatency);
}

void TestAAXPlugin::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) {
  mBlockSizes.push_back(nFrames);
  if (mSwitchOffInBlock >= 0) {
    SendParameterValueFromUI(mSwitchOffInBlock, 0.0);
    SendParameterValueFromDelegate(mSwitchOffInBlock, 0.0, true);
    // Reset to -1 so the switch-off happens in one block only.
    mSwitchOffInBlock = -1;
  }
  for (int ch = 0; ch < MaxNChannels(iplug::kOutput); ++ch) {
    for (int i = 0; i < nFrames; ++i) {
      // For example, an input of 0.5 on channel 1 gives 0.5 * 2 + 1 = 2.0.
      outputs[ch][i] = inputs[ch][i] * 2.0 + ch;
    }
  }
}

namespace iplug {

IPlugAPIBase* MakePlug(const InstanceInfo& info) {
  if (gMakePlugThrows) {
    throw std::runtime_error("no plug-in today");
  }
  return new TestAAXPlugin(info);
}

}  // namespace iplug
