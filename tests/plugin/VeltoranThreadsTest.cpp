#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "PluginDriver.h"

namespace
{

constexpr double kRate = 48000.;

// States a host might restore: split band throughout, so that the crossover runs in every
// frame, with different frequencies, modes, trims, advances and levels, and no solo.
std::vector<StateBytes> States()
{
  std::vector<StateBytes> states;
  const int modes[] = {kModeNormal, kModeMid, kModeLeft, kModeNormal, kModeRight};
  for (int k = 0; k < 5; ++k)
  {
    PluginDriver source(kRate);
    source.SetParam(kSplitBand, 1);
    source.SetParam(kFreq, 150. + 1700. * k);
    source.SetParam(kMode, modes[k]);
    source.SetParam(kLowTrim, -3. + 1.5 * k);
    source.SetParam(kPolH, k % 2);
    source.SetParam(kAheadHigh50, -4. * k);
    source.SetParam(kDry, -60. + 10. * k);
    states.push_back(source.SaveState());
  }
  return states;
}

} // namespace

// The audio thread processes blocks while another thread restores states, as a host's setState
// does, and edits values, as the editor does. Once the edits are over, the instance must
// process exactly as a fresh one given the final values: no change of frequency, gain, flag or
// mode may be lost, and the kernel in use is the one of the last frequency.
TEST(VeltoranThreads, RestoresAndEditsDuringProcessingEndInTheLastState)
{
  constexpr int kBlock = 64;
  const std::vector<StateBytes> states = States();
  PluginDriver host(kRate);
  ASSERT_GT(host.RestoreState(states[0]), 0);

  std::atomic<bool> editing{true};
  std::atomic<int> blocksDone{0};
  int framesDone = 0; // audio thread's until joined
  std::thread audio([&] {
    Signal in = MakeNoise(2, kBlock, 9);
    Signal out = Silence(2, kBlock);
    while (editing.load())
    {
      host.Process(in, out, 0, kBlock);
      framesDone += kBlock;
      blocksDone.fetch_add(1);
    }
  });

  while (blocksDone.load() < 8)
    std::this_thread::yield();
  Veltoran& plug = host.Plug();
  for (int round = 0; round < 300; ++round)
  {
    EXPECT_GT(host.RestoreState(states[round % states.size()]), 0);
    plug.SetParameterValue(kFreq, (round % 29) / 29.);
    plug.SetParameterValue(kWet, (round % 7) / 7.);
    plug.SetParameterValue(kMode, (round % 5) / 4.);
    if (round % 50 == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1)); // let whole blocks through
  }
  editing.store(false);
  audio.join();
  ASSERT_GT(blocksDone.load(), 8);

  // Both instances at the same stream position, then silence through every delay line, ring
  // and crossover block, then the same noise.
  PluginDriver reference(kRate);
  ASSERT_GT(reference.RestoreState(host.SaveState()), 0);
  constexpr int kFlush = 4 * 4096;
  constexpr int kListen = 3 * 4096;
  reference.Render(Silence(2, framesDone + kFlush), 4096);
  host.Render(Silence(2, kFlush), kBlock);

  const Signal in = MakeNoise(2, kListen, 10);
  const Signal out = host.Render(in, kBlock);
  EXPECT_NE(out, Silence(2, kListen));
  EXPECT_EQ(out, reference.Render(in, 4096));
}
