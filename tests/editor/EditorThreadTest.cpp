// The editor open on the user-interface thread while the host's audio thread processes blocks
// whose automation makes the plug-in release solos and recall presets, and a third thread
// restores states as some hosts do on a thread of their own. Nothing of the editor may be
// touched off the user-interface thread (the ThreadSanitizer tree checks it), and once the
// threads are done the open editor must show what a freshly opened one shows.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ECtrlTags.h"
#include "EditorHost.h"
#include "HostAudioThread.h"
#include "MemoryStream.h"

using namespace iplug::igraphics;
using editortest::EditorHost;
using Steinberg::Vst::ParamID;

namespace
{

constexpr int kRounds = 40;

ParamID Id(int paramIdx) { return static_cast<ParamID>(paramIdx); }

// What the editor shows of the parameters: readouts, visible controls, disabled controls and
// every control's value.
std::vector<std::string> Shown(EditorHost& host)
{
  std::vector<std::string> shown{host.Readout(kCtrlTagLowDistance),
                                 host.Readout(kCtrlTagHighDistance)};
  host.G().ForAllControls([&](IControl& control) {
    shown.push_back(std::to_string(control.GetParamIdx()) + (control.IsHidden() ? " hidden" : "") +
                    (control.IsDisabled() ? " disabled" : "") + " " +
                    std::to_string(control.GetValue()));
  });
  return shown;
}

// The state of a source instance given the settings: two with a solo on in wideband, which
// the restore corrects by releasing it.
std::vector<std::vector<std::uint8_t>> States()
{
  const std::vector<std::vector<std::pair<int, double>>> settings = {
    {{kSoloL, 1}, {kAheadLow15, -7}, {kLowsRange, 0}},
    {{kSplitBand, 1}, {kSoloH, 1}, {kHighsRange, 0}, {kAheadHigh15, -12}},
    {{kSoloH, 1}, {kAheadHigh50, -33}, {kMode, 2}},
  };
  std::vector<std::vector<std::uint8_t>> states;
  for (const auto& setting : settings)
  {
    EditorHost source;
    for (const auto& [paramIdx, plain] : setting)
      source.Plug().GetParam(paramIdx)->Set(plain);
    vst3host::MemoryStream stream;
    EXPECT_EQ(source.Component().getState(&stream), Steinberg::kResultOk);
    states.push_back(stream.GetData());
  }
  return states;
}

} // namespace

TEST(EditorThreads, EditorFollowsBlocksAndRestoresFromOtherThreads)
{
  const std::vector<std::vector<std::uint8_t>> states = States();
  EditorHost host;
  ASSERT_TRUE(host.OpenEditor());
  {
    bundletest::HostAudioThread audio(&host.Processor(), 2, EditorHost::kBlockFrames);
    std::atomic<bool> restoring{true};
    std::thread restorer([&] {
      for (size_t i = 0; restoring.load(); ++i)
      {
        vst3host::MemoryStream stream(states[i % states.size()]);
        host.Component().setState(&stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
    });
    for (int round = 0; round < kRounds; ++round)
    {
      // A solo in split band, then wideband in the same block: the block releases the solo.
      audio.Queue(Id(kSplitBand), 1.0);
      audio.Queue(Id(round % 2 ? kSoloL : kSoloH), 1.0);
      audio.WaitForDelivery();
      audio.Queue(Id(kSplitBand), 0.0);
      audio.Queue(Id(kAheadLow50), (round % 10) / 10.0);
      if (round % 8 == 0)
        audio.Queue(iplug::IPlugVST3::kPresetParamId, (round / 8 % 14) / 13.0);
      host.IdleTick();
      host.Drag(300.f, 140.f, round % 2 ? 20.f : -20.f, 0.f);
      host.G().DrawDirty();
    }
    restoring = false;
    restorer.join();
    audio.Stop();
  }
  host.IdleTick();
  const std::vector<std::string> shown = Shown(host);
  EXPECT_FALSE(host.Value(kSoloL) == 1. && host.Value(kSoloH) == 1.);
  host.CloseEditor();
  ASSERT_TRUE(host.OpenEditor());
  EXPECT_EQ(Shown(host), shown);
}
