/*
 * Test fixture plug-in that builds both the API base and the processor from one Config, with one
 * parameter each of exponential double, enum, power-curve double and bool. Each notification hook
 * appends a string such as "change 2" or "ui 2 <source>" to mEvents, which tests clear and then
 * compare to check the order of the hooks. MakeTestConfig defaults to three preset slots and the
 * channel-I/O string "1-1 2-2"; tests pass fewer slots or another string.
 */
#pragma once

#include <string>
#include <vector>

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

// A plug-in built on the core as a format's plug-in base would be, with four parameters of
// every kind, recording every hook the framework calls.
enum ETestParams
{
  kTestFreq,
  kTestMode,
  kTestDry,
  kTestSwitch,
  kNumTestParams
};

inline iplug::Config MakeTestConfig(int nPresets = 3, const char* channelIO = "1-1 2-2")
{
  return iplug::Config(kNumTestParams, nPresets, channelIO, "Tester", "Tester Product", "Maker",
                       0x10003, 0x7A4B6665, 0x57716E6F, 0, false, false, false, false, 0, true, 468, 339,
                       936, 234, 678, 169, false, "com.maker.tester");
}

class TestPlugin : public iplug::IPlugAPIBase, public iplug::IPlugProcessor
{
public:
  explicit TestPlugin(const iplug::Config& config = MakeTestConfig())
    : IPlugAPIBase(config)
    , IPlugProcessor(config)
  {
    GetParam(kTestFreq)->InitDouble("Freq", 1000., 60., 8000., 1., "Hz", 0, "",
                                    iplug::IParam::ShapeExp());
    // Five texts give Mode the values 0 .. 4.
    GetParam(kTestMode)->InitEnum("Mode", 0, 5, "", 0, "", "Normal", "Mid Only", "Side only",
                                  "Left Only", "Right Only");
    GetParam(kTestDry)->InitDouble("Dry", -60., -60., 0., 0.1, "dB", 0, "",
                                   iplug::IParam::ShapePowCurve(0.5));
    GetParam(kTestSwitch)->InitBool("Switch", false, "", 0, "", "Off", "On");
  }

  using IEditorDelegate::OnParamChange;

  void OnParamChange(int paramIdx) override
  {
    mEvents.push_back("change " + std::to_string(paramIdx));
  }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override
  {
    mEvents.push_back("ui " + std::to_string(paramIdx) + " " + std::to_string(source));
  }
  void InformHostOfParamChange(int idx, double normalizedValue) override
  {
    // std::to_string prints the normalized value with six decimals.
    mEvents.push_back("host " + std::to_string(idx) + " " + std::to_string(normalizedValue));
  }
  void OnIdle() override { mEvents.push_back("idle"); }

  std::vector<std::string> mEvents;
};
