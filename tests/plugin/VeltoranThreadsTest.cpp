#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <random>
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

// The audio thread of the tests below: blocks of noise through the driver until stopped.
class AudioThread
{
public:
  explicit AudioThread(PluginDriver& host)
  : mThread([this, &host] {
    Signal in = MakeNoise(2, kBlock, 9);
    Signal out = Silence(2, kBlock);
    while (mRunning.load())
    {
      host.Process(in, out, 0, kBlock);
      mBlocks.fetch_add(1);
    }
  })
  {
  }
  ~AudioThread() { Stop(); }

  // Waits until `count` more blocks have started and ended.
  void WaitForBlocks(int count) const
  {
    const long until = mBlocks.load() + count + 1;
    while (mBlocks.load() < until)
      std::this_thread::yield();
  }
  void Stop()
  {
    mRunning.store(false);
    if (mThread.joinable())
      mThread.join();
  }

  static constexpr int kBlock = 64;

private:
  std::atomic<bool> mRunning{true};
  std::atomic<long> mBlocks{0};
  std::thread mThread;
};

// After the edits: the instance must process exactly as a fresh one given the values it reports.
// Both at the same stream position, then silence through every delay line, ring and crossover
// block, then the same noise.
::testing::AssertionResult SoundsAsItsValues(PluginDriver& host)
{
  PluginDriver reference(kRate);
  if (reference.RestoreState(host.SaveState()) <= 0)
    return ::testing::AssertionFailure() << "the reported values do not restore";
  constexpr int kFlush = 4 * 4096;
  constexpr int kListen = 3 * 4096;
  reference.Render(Silence(2, static_cast<int>(host.FramesDone() % 4096) + kFlush), 4096);
  host.Render(Silence(2, kFlush), AudioThread::kBlock);
  const Signal in = MakeNoise(2, kListen, 10);
  const Signal out = host.Render(in, AudioThread::kBlock);
  if (out == Silence(2, kListen))
    return ::testing::AssertionFailure() << "no sound to compare";
  if (out != reference.Render(in, 4096))
    return ::testing::AssertionFailure() << "the audio differs from the values' own";
  return ::testing::AssertionSuccess();
}

} // namespace

// Two editor threads switch the two solos on at the same moment, each with its band's trim and
// polarity, thousands of times while blocks run. Whatever the order, one solo ends up on and
// the other released, and the sound is that of the values the plug-in reports: no update is
// lost between the threads.
TEST(VeltoranThreads, TwoThreadsSoloingAtOnceEndWithOneSoloAndItsSound)
{
  constexpr int kRounds = 4;
  constexpr int kTrials = 1000;
  PluginDriver host(kRate);
  Veltoran& plug = host.Plug();
  host.SetParam(kSplitBand, 1);
  host.SetParam(kFreq, 900.);

  for (int round = 0; round < kRounds; ++round)
  {
    AudioThread audio(host);
    std::barrier sync(3);
    auto editor = [&](int solo, int trim, int polarity, unsigned seed) {
      std::mt19937 rng(seed);
      for (int trial = 0; trial < kTrials; ++trial)
      {
        sync.arrive_and_wait();
        plug.SetParameterValue(solo, 1.);
        plug.SetParameterValue(trim, (rng() % 61) / 60.);
        plug.SetParameterValue(polarity, rng() % 2);
        sync.arrive_and_wait();
      }
    };
    std::thread low(editor, kSoloL, kLowTrim, kPolL, 100 + round);
    std::thread high(editor, kSoloH, kHighTrim, kPolH, 200 + round);
    int bothOff = 0, bothOn = 0;
    for (int trial = 0; trial < kTrials; ++trial)
    {
      plug.SetParameterValue(kSoloL, 0.);
      plug.SetParameterValue(kSoloH, 0.);
      audio.WaitForBlocks(1);
      sync.arrive_and_wait(); // both editors go
      sync.arrive_and_wait(); // both are done
      audio.WaitForBlocks(2);
      const bool soloL = host.Param(kSoloL) == 1.;
      const bool soloH = host.Param(kSoloH) == 1.;
      bothOff += !soloL && !soloH;
      bothOn += soloL && soloH;
    }
    low.join();
    high.join();
    audio.Stop();
    EXPECT_EQ(bothOff, 0) << "round " << round;
    EXPECT_EQ(bothOn, 0) << "round " << round;
    EXPECT_TRUE(SoundsAsItsValues(host)) << "round " << round;
  }
}

// An edit made on another thread between two blocks is in force from the second, without any
// later edit to carry it.
TEST(VeltoranThreads, AnEditFromAnotherThreadActsAtTheNextBlock)
{
  PluginDriver host(kRate);
  const Signal before = host.Render(MakeNoise(2, host.Latency() + 640), 64);
  ASSERT_NE(before[0].back(), 0.);
  std::thread([&] { host.Plug().SetParameterValue(kWet, 0.); }).join(); // -60 dB, Dry too
  const Signal after = host.Render(MakeNoise(2, 640, 2), 64);
  EXPECT_EQ(after, Silence(2, 640));
}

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
