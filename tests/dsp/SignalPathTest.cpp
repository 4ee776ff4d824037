#include "AllocationCounter.h"
#include "SignalPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace
{

using Mode = SignalPath::Mode;
using Settings = SignalPath::Settings;
using Channels = std::vector<std::vector<double>>;

constexpr double kRate = 44100.0;
constexpr int kLatency = 5278; // 3072 of the crossover and a ring of 2206 frames
constexpr float kWindowValue = 60.0f;

// Noise whose samples are exact in single precision, so that a path that only delays gives
// the input back bit for bit.
Channels Noise(int frames, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
  Channels signal(2, std::vector<double>(frames));
  for (auto& channel : signal)
    for (double& x : channel)
      x = dist(rng);
  return signal;
}

Channels Silence(int frames)
{
  return Channels(2, std::vector<double>(frames, 0.0));
}

// Renders frames from..to of in through the path in blocks, into the same frames of out.
void Render(SignalPath& path, const Channels& in, Channels& out, const Settings& settings,
            int from, int to, int blockSize = 512)
{
  for (int start = from; start < to; start += blockSize)
  {
    const int n = std::min(blockSize, to - start);
    const double* ins[2] = {in[0].data() + start, in[1].data() + start};
    double* outs[2] = {out[0].data() + start, out[1].data() + start};
    path.Process(ins, outs, n, settings);
  }
}

Channels RenderWhole(const Channels& in, const Settings& settings, int blockSize = 512)
{
  SignalPath path;
  path.Prepare(kRate, settings.frequency, kWindowValue);
  Channels out = Silence(static_cast<int>(in[0].size()));
  Render(path, in, out, settings, 0, static_cast<int>(in[0].size()), blockSize);
  return out;
}

Settings Wideband(Mode mode, int lowDelay)
{
  Settings settings;
  settings.mode = mode;
  settings.low.delay = lowDelay;
  return settings;
}

// What each mode makes of the two channels, frame by frame, from the input delayed by the
// latency (dry) and by the latency less the band's delay (ahead), in single precision as the
// path forms it.
struct ModeCase
{
  const char* name;
  Settings settings;
  std::function<float(const float* dry, const float* ahead, int channel)> expected;
};

void PrintTo(const ModeCase& c, std::ostream* out)
{
  *out << c.name;
}

float Mid(const float* x)
{
  return (x[0] + x[1]) * 0.5f;
}

float Side(const float* x)
{
  return (x[0] - x[1]) * 0.5f;
}

Settings WithMix(Settings settings, float dry, float wet, float trim)
{
  settings.dryGain = dry;
  settings.wetGain = wet;
  settings.ioTrimGain = trim;
  return settings;
}

Settings Bypassed()
{
  Settings settings = WithMix(Wideband(Mode::kMid, 300), 0.5f, 0.25f, 2.0f);
  settings.low.gain = -1.0f;
  settings.bypass = true;
  return settings;
}

const ModeCase kModeCases[] = {
  {"normal_moves_both", Wideband(Mode::kNormal, 441),
   [](const float*, const float* ahead, int ch) { return ahead[ch]; }},
  {"left_moves_the_left", Wideband(Mode::kLeft, 441),
   [](const float* dry, const float* ahead, int ch) { return ch == 0 ? ahead[0] : dry[1]; }},
  {"right_moves_the_right", Wideband(Mode::kRight, 960),
   [](const float* dry, const float* ahead, int ch) { return ch == 1 ? ahead[1] : dry[0]; }},
  {"mid_moves_the_mid", Wideband(Mode::kMid, 100),
   [](const float* dry, const float* ahead, int ch) {
     return ch == 0 ? Mid(ahead) + Side(dry) : Mid(ahead) - Side(dry);
   }},
  {"side_moves_the_side", Wideband(Mode::kSide, 100),
   [](const float* dry, const float* ahead, int ch) {
     return ch == 0 ? Side(ahead) + Mid(dry) : Mid(dry) - Side(ahead);
   }},
  {"mix_and_trim", WithMix(Wideband(Mode::kNormal, 0), 0.5f, 0.25f, 2.0f),
   [](const float* dry, const float*, int ch) {
     return (dry[ch] * 0.5f + dry[ch] * 0.25f) * 2.0f;
   }},
  {"bypass_is_the_dry_input", Bypassed(),
   [](const float* dry, const float*, int ch) { return dry[ch]; }},
};

class SignalPathModes : public testing::TestWithParam<ModeCase>
{
};

TEST_P(SignalPathModes, EachModeMovesItsComponentAndPassesTheOther)
{
  const ModeCase& c = GetParam();
  const int ahead = kLatency - c.settings.low.delay;
  const Channels in = Noise(kLatency + 6000, 1);
  for (int blockSize : {1, 333, 4096})
  {
    SCOPED_TRACE(testing::Message() << "blocks of " << blockSize);
    const Channels out = RenderWhole(in, c.settings, blockSize);
    // From the end of the first block on, when the advance has glided in.
    for (int t = blockSize; t < static_cast<int>(in[0].size()); ++t)
    {
      const float dry[2] = {t >= kLatency ? static_cast<float>(in[0][t - kLatency]) : 0.0f,
                            t >= kLatency ? static_cast<float>(in[1][t - kLatency]) : 0.0f};
      const float early[2] = {t >= ahead ? static_cast<float>(in[0][t - ahead]) : 0.0f,
                              t >= ahead ? static_cast<float>(in[1][t - ahead]) : 0.0f};
      for (int ch = 0; ch < 2; ++ch)
        ASSERT_EQ(out[ch][t], c.expected(dry, early, ch)) << "channel " << ch << " frame " << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SignalPathModes, testing::ValuesIn(kModeCases),
                         testing::PrintToStringParamName());

// Split band with unit gains and no advances: the bands add up to the delayed input, in every
// mode and in mono.
TEST(SignalPath, SplitBandsAddUpToTheDelayedInput)
{
  const Channels in = Noise(kLatency + 9000, 2);
  for (Mode mode : {Mode::kNormal, Mode::kMid, Mode::kSide, Mode::kLeft, Mode::kRight})
    for (bool stereo : {true, false})
    {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode)
                                      << (stereo ? " stereo" : " mono"));
      Settings settings;
      settings.mode = mode;
      settings.split = true;
      settings.stereo = stereo;
      const Channels out = RenderWhole(in, settings);
      for (int ch = 0; ch < (stereo ? 2 : 1); ++ch)
        for (int t = 0; t < static_cast<int>(in[0].size()); ++t)
          ASSERT_NEAR(out[ch][t], t >= kLatency ? in[ch][t - kLatency] : 0.0, 2e-6)
              << "channel " << ch << " frame " << t;
    }
}

// Audio played before a switch of split band, mode or channel count must never come back after
// it: signal, then the switch away, a long silence, and the switch back must give silence.
struct SwitchCase
{
  const char* name;
  Settings before;
  Settings between;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
  *out << c.name;
}

Settings Split(Mode mode, bool stereo = true)
{
  Settings settings;
  settings.split = true;
  settings.mode = mode;
  settings.stereo = stereo;
  // The low band alone, well ahead: old audio in the crossover would not cancel.
  settings.low.delay = 300;
  settings.high.gain = 0.0f;
  return settings;
}

Settings WidebandFrom(Settings settings)
{
  settings.split = false;
  return settings;
}

const SwitchCase kSwitchCases[] = {
  {"split_band_off_and_on", Split(Mode::kNormal), WidebandFrom(Split(Mode::kNormal))},
  {"left_then_normal", Split(Mode::kNormal), Split(Mode::kLeft)},
  {"right_then_normal", Split(Mode::kNormal), Split(Mode::kRight)},
  {"mono_then_stereo", Split(Mode::kNormal), Split(Mode::kNormal, false)},
};

class SignalPathSwitches : public testing::TestWithParam<SwitchCase>
{
};

TEST_P(SignalPathSwitches, NoOldAudioComesBackAfterASwitch)
{
  const SwitchCase& c = GetParam();
  constexpr int kSignal = 3 * 4096;
  constexpr int kSilence = 4 * kLatency;
  constexpr int kAfter = 3 * kLatency;
  Channels in = Noise(kSignal + kSilence + kAfter, 3);
  for (auto& channel : in)
    std::fill(channel.begin() + kSignal, channel.end(), 0.0);
  Channels out = Silence(static_cast<int>(in[0].size()));

  SignalPath path;
  path.Prepare(kRate, 1000.0f, kWindowValue);
  Render(path, in, out, c.before, 0, kSignal / 2);
  Render(path, in, out, c.between, kSignal / 2, kSignal + kSilence);
  Render(path, in, out, c.before, kSignal + kSilence, static_cast<int>(in[0].size()));
  for (int ch = 0; ch < 2; ++ch)
    for (int t = kSignal + kSilence; t < static_cast<int>(in[0].size()); ++t)
      ASSERT_EQ(out[ch][t], 0.0) << "channel " << ch << " frame " << t;
}

INSTANTIATE_TEST_SUITE_P(Switches, SignalPathSwitches, testing::ValuesIn(kSwitchCases),
                         testing::PrintToStringParamName());

// Clear drops every trace of the audio before it, and the path then runs as a fresh one (with
// the band delay a fresh one starts from: Clear keeps the delays in force).
TEST(SignalPath, ClearStartsFromSilence)
{
  Settings settings = Split(Mode::kMid);
  settings.low.delay = 0;
  settings.dryGain = 0.5f;
  const Channels in = Noise(20000, 4);
  const Channels after = Noise(12000, 5);

  SignalPath path;
  path.Prepare(kRate, settings.frequency, kWindowValue);
  Channels out = Silence(20000);
  Render(path, in, out, settings, 0, 20000);
  path.Clear();
  Channels cleared = Silence(12000);
  Render(path, after, cleared, settings, 0, 12000);

  SignalPath fresh;
  fresh.Prepare(kRate, settings.frequency, kWindowValue);
  Channels expected = Silence(12000);
  Render(fresh, after, expected, settings, 0, 12000);
  EXPECT_EQ(cleared, expected);
}

// Blocks, switches, new delays, a new frequency and clearing: nothing allocates.
TEST(SignalPath, ProcessingAndClearingAllocateNothing)
{
  SignalPath path;
  path.Prepare(48000.0, 1000.0f, kWindowValue);
  const Channels in = Noise(9000, 6);
  Channels out = Silence(9000);
  Settings settings = Split(Mode::kLeft);

  AllocationCounter::Scope scope;
  for (int round = 0; round < 6; ++round)
  {
    settings.frequency = 500.0f + 300.0f * round;
    settings.mode = static_cast<Mode>(round % 5);
    settings.split = round % 2 == 0;
    settings.stereo = round != 3;
    settings.low.delay = 100 * round;
    for (int blockSize : {1, 64, 4097})
      Render(path, in, out, settings, 0, 9000, blockSize);
    if (round == 4)
      path.Clear();
  }
  EXPECT_EQ(scope.Allocations(), 0);
}

} // namespace
