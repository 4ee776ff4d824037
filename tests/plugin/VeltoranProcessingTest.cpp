#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "AllocationCounter.h"
#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"
#include "PluginDriver.h"

namespace
{

float Gain(float db)
{
  return std::pow(10.f, db / 20.f);
}

// out[outCh][t] == in[inCh][t - delay] for every t from `from` on, bit for bit.
::testing::AssertionResult IsDelayed(const Signal& out, int outCh, const Signal& in, int inCh,
                                     int delay, int from)
{
  for (size_t t = from; t < out[outCh].size(); ++t)
  {
    const double expected = t >= static_cast<size_t>(delay) ? in[inCh][t - delay] : 0.;
    if (out[outCh][t] != expected)
      return ::testing::AssertionFailure()
             << "channel " << outCh << " frame " << t << ": " << out[outCh][t] << " != "
             << expected << " (input channel " << inCh << " delayed by " << delay << ")";
  }
  return ::testing::AssertionSuccess();
}

struct RateCase
{
  double hostRate;
  int latency;
};

class LatencyByRate : public ::testing::TestWithParam<RateCase>
{
};

} // namespace

// With every parameter at its default the plug-in is a pure delay of exactly the latency it
// reports; rates outside 44.1..192 kHz are clamped.
TEST_P(LatencyByRate, DefaultsDelayTheInputByTheReportedLatency)
{
  const RateCase c = GetParam();
  PluginDriver host(c.hostRate);
  ASSERT_EQ(host.Latency(), c.latency);

  const Signal in = MakeNoise(2, c.latency + 6000);
  const Signal out = host.Render(in, 512);
  EXPECT_TRUE(IsDelayed(out, 0, in, 0, c.latency, 0));
  EXPECT_TRUE(IsDelayed(out, 1, in, 1, c.latency, 0));
}

INSTANTIATE_TEST_SUITE_P(Rates, LatencyByRate,
                         ::testing::Values(RateCase{44100., 5278}, RateCase{48000., 5473},
                                           RateCase{96000., 10945}, RateCase{176400., 21109},
                                           RateCase{192000., 21889}, RateCase{32000., 5278},
                                           RateCase{384000., 21889}, RateCase{12345.678, 5278}));

TEST(VeltoranSetUp, LatencyIsReportedOnlyWhenItChanges)
{
  PluginDriver host(44100.);
  EXPECT_EQ(host.Latency(), 5278);
  host.SetUp(32000.); // clamps to 44.1 kHz: same latency
  EXPECT_EQ(host.Latency(), 5278);
  host.SetUp(48000.);
  EXPECT_EQ(host.Latency(), 5473);
}

TEST(VeltoranSetUp, SetUpWipesAllAudioHistory)
{
  PluginDriver host(44100.);
  host.SetParam(kSplitBand, 1);
  host.SetParam(kDry, -6.);
  host.Render(MakeNoise(2, 20000), 512);
  host.SetUp(44100.);
  const Signal out = host.Render(Silence(2, 8000), 512);
  for (const auto& channel : out)
    for (double x : channel)
      ASSERT_EQ(x, 0.);
}

// One channel moved ahead of the other, which stays at the latency: by parameters, by preset,
// at a rate set up after the advance was set, and gliding in over one-frame blocks.
struct AdvanceCase
{
  const char* name;
  double rate;
  double firstRate; // the rate set up before the parameters, when it differs
  const char* preset;
  std::vector<std::pair<int, double>> params;
  int blockSize;
  int movedChannel;
  int advance;   // frames at the rate in use
  bool fromZero; // the advance is in force before the signal arrives (else from the latency)
};

void PrintTo(const AdvanceCase& c, std::ostream* out)
{
  *out << c.name;
}

const std::vector<std::pair<int, double>> kHaasParams = {
  {kMode, kModeLeft}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -10.}};

class ChannelAdvance : public ::testing::TestWithParam<AdvanceCase>
{
};

TEST_P(ChannelAdvance, MovesOneChannelAheadOfTheOther)
{
  const AdvanceCase& c = GetParam();
  PluginDriver host(c.firstRate > 0. ? c.firstRate : c.rate);
  if (c.preset)
  {
    ASSERT_TRUE(host.Plug().RestorePreset(c.preset));
  }
  for (auto [param, value] : c.params)
    host.SetParam(param, value);
  if (c.firstRate > 0.)
    host.SetUp(c.rate);
  const int latency = host.Latency();
  const Signal in = MakeNoise(2, latency + 8000);
  const Signal out = host.Render(in, c.blockSize);
  const int moved = c.movedChannel;
  EXPECT_TRUE(IsDelayed(out, moved, in, moved, latency - c.advance, c.fromZero ? 0 : latency));
  EXPECT_TRUE(IsDelayed(out, 1 - moved, in, 1 - moved, latency, 0));
}

INSTANTIATE_TEST_SUITE_P(
  Cases, ChannelAdvance,
  ::testing::Values(
    AdvanceCase{"haas_by_parameters", 44100., 0., nullptr, kHaasParams, 512, 0, 441, false},
    AdvanceCase{"haas_by_preset", 44100., 0., "Haas10L", {}, 512, 0, 441, false},
    AdvanceCase{"right_only", 48000., 0., nullptr,
                {{kMode, kModeRight}, {kLowsRange, 1}, {kAheadLow50, -20.}}, 256, 1, 960, false},
    AdvanceCase{"rate_change_rederives_the_samples", 44100., 48000., nullptr, kHaasParams, 512,
                0, 441, false},
    AdvanceCase{"glide_in_one_frame_blocks", 44100., 0., nullptr, kHaasParams, 1, 0, 441, true}),
  ::testing::PrintToStringParamName());

// Split band: renders of each band alone (by solo) are the reference for what the trims,
// polarities and advances do to the mix of both.
class SplitBand : public ::testing::Test
{
protected:
  static constexpr double kRate = 44100.;

  static Signal RenderWith(std::initializer_list<std::pair<int, double>> params, const Signal& in)
  {
    PluginDriver host(kRate);
    host.SetParam(kSplitBand, 1);
    host.SetParam(kFreq, 700.);
    for (auto [idx, value] : params)
      host.SetParam(idx, value);
    return host.Render(in, 512);
  }

  void SetUp() override
  {
    mIn = MakeNoise(2, 30000, 7);
    mLow = RenderWith({{kSoloL, 1}}, mIn);
    mHigh = RenderWith({{kSoloH, 1}}, mIn);
  }

  // Every frame from `from` on (both channels): out == low * lowGain + high(t + highLead) * highGain,
  // formed in single precision as the plug-in forms it.
  ::testing::AssertionResult IsMix(const Signal& out, float lowGain, float highGain, int highLead,
                                   int from) const
  {
    for (int ch = 0; ch < 2; ++ch)
      for (size_t t = from; t + highLead < out[ch].size(); ++t)
      {
        const float expected = static_cast<float>(mLow[ch][t]) * lowGain +
                               static_cast<float>(mHigh[ch][t + highLead]) * highGain;
        if (out[ch][t] != expected)
          return ::testing::AssertionFailure()
                 << "channel " << ch << " frame " << t << ": " << out[ch][t] << " != " << expected;
      }
    return ::testing::AssertionSuccess();
  }

  Signal mIn, mLow, mHigh;
};

TEST_F(SplitBand, BandsAddUpToTheDelayedInput)
{
  const Signal out = RenderWith({}, mIn);
  EXPECT_TRUE(IsMix(out, 1.f, 1.f, 0, 0));
  for (int ch = 0; ch < 2; ++ch)
    for (size_t t = 5278; t < out[ch].size(); ++t)
      ASSERT_NEAR(out[ch][t], mIn[ch][t - 5278], 2e-6) << "frame " << t;
}

TEST_F(SplitBand, EachBandIsReallyFiltered)
{
  // The low band of noise carries less than the whole, and the two bands are different.
  double lowEnergy = 0, highEnergy = 0, inEnergy = 0;
  for (size_t t = 10000; t < 30000; ++t)
  {
    lowEnergy += mLow[0][t] * mLow[0][t];
    highEnergy += mHigh[0][t] * mHigh[0][t];
    inEnergy += mIn[0][t - 5278] * mIn[0][t - 5278];
  }
  EXPECT_LT(lowEnergy, 0.2 * inEnergy);  // 700 Hz of 22 kHz of white noise
  EXPECT_GT(highEnergy, 0.8 * inEnergy);
}

TEST_F(SplitBand, AdvancesActOnlyOnTheirBand)
{
  // High band 5 ms (220 samples) ahead through the 50 ms range, the low band untouched.
  const Signal highAhead = RenderWith({{kHighsRange, 1}, {kAheadHigh50, -5.}}, mIn);
  EXPECT_TRUE(IsMix(highAhead, 1.f, 1.f, 220, 1024));

  // Low band 2 ms (88 samples) ahead through the 15 ms range: the low band leads.
  const Signal lowAhead = RenderWith({{kLowsRange, 0}, {kAheadLow15, -2.}}, mIn);
  for (int ch = 0; ch < 2; ++ch)
    for (size_t t = 1024; t + 88 < lowAhead[ch].size(); ++t)
      ASSERT_EQ(lowAhead[ch][t], static_cast<float>(mLow[ch][t + 88]) + static_cast<float>(mHigh[ch][t]))
          << "channel " << ch << " frame " << t;
}

TEST_F(SplitBand, RangeSwitchChoosesTheLiveAdvance)
{
  // The 15 ms parameter is set but the 50 ms range is live: no advance.
  const Signal out = RenderWith({{kHighsRange, 1}, {kAheadHigh15, -5.}}, mIn);
  EXPECT_TRUE(IsMix(out, 1.f, 1.f, 0, 0));
}

TEST_F(SplitBand, TrimsAndPolarities)
{
  struct Case
  {
    std::initializer_list<std::pair<int, double>> params;
    float lowGain, highGain;
  };
  const Case cases[] = {
    {{{kLowTrim, 3.}}, Gain(3.f), 1.f},
    {{{kHighTrim, -2.5}}, 1.f, Gain(-2.5f)},
    {{{kPolL, 1}}, -1.f, 1.f},
    {{{kPolH, 1}, {kHighTrim, 1.}}, 1.f, -Gain(1.f)},
    {{{kPolL, 1}, {kPolH, 1}}, -1.f, -1.f},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "low gain " << c.lowGain << ", high gain " << c.highGain);
    EXPECT_TRUE(IsMix(RenderWith(c.params, mIn), c.lowGain, c.highGain, 0, 0));
  }
}

// Of two solos, the one that came on since the last block stays.
TEST_F(SplitBand, SoloingOneBandReleasesTheOther)
{
  PluginDriver host(kRate);
  host.SetParam(kSplitBand, 1);
  host.SetParam(kFreq, 700.);
  host.SetParam(kSoloL, 1);
  host.Flush();
  host.SetParam(kSoloH, 1);
  EXPECT_TRUE(IsMix(host.Render(mIn, 512), 0.f, 1.f, 0, 0));
  EXPECT_EQ(host.Param(kSoloL), 0.);
  EXPECT_EQ(host.Param(kSoloH), 1.);
}

TEST_F(SplitBand, TrimOfAMutedBandKeepsItMutedWhileTheOtherIsSoloed)
{
  EXPECT_TRUE(IsMix(RenderWith({{kSoloH, 1}, {kLowTrim, 2.}, {kPolL, 1}}, mIn), 0.f, 1.f, 0, 0));
}

TEST_F(SplitBand, WidebandReleasesBothSolos)
{
  PluginDriver host(kRate);
  host.SetParam(kSplitBand, 1);
  host.SetParam(kSoloL, 1);
  host.SetParam(kSplitBand, 0);
  const Signal out = host.Render(mIn, 512);
  EXPECT_EQ(host.Param(kSoloL), 0.);
  EXPECT_TRUE(IsDelayed(out, 0, mIn, 0, 5278, 0));
  EXPECT_TRUE(IsDelayed(out, 1, mIn, 1, 5278, 0));
}

TEST(VeltoranProcessing, MidAndSideModesDecodeBackToLeftAndRight)
{
  for (int mode : {kModeMid, kModeSide})
  {
    SCOPED_TRACE(mode);
    PluginDriver host(44100.);
    host.SetParam(kMode, mode);
    host.SetParam(kSplitBand, 1);
    const Signal in = MakeNoise(2, 12000);
    const Signal out = host.Render(in, 333);
    for (int ch = 0; ch < 2; ++ch)
      for (size_t t = 0; t < out[ch].size(); ++t)
        ASSERT_NEAR(out[ch][t], t >= 5278 ? in[ch][t - 5278] : 0., 2e-6) << ch << " " << t;
  }
}

TEST(VeltoranProcessing, BypassIsTheInputDelayedWhateverTheSettings)
{
  PluginDriver host(44100.);
  host.SetParam(kMode, kModeMid);
  host.SetParam(kSplitBand, 1);
  host.SetParam(kAheadLow50, -30.);
  host.SetParam(kWet, -20.);
  host.SetParam(kDry, -3.);
  host.SetParam(kIOTrim, 5.);
  host.SetParam(kPolH, 1);
  host.SetParam(kBypass, 1);
  const Signal in = MakeNoise(2, 12000);
  const Signal out = host.Render(in, 100);
  EXPECT_TRUE(IsDelayed(out, 0, in, 0, 5278, 0));
  EXPECT_TRUE(IsDelayed(out, 1, in, 1, 5278, 0));
}

TEST(VeltoranProcessing, WetAndDryAtMinusSixtyAreExactSilence)
{
  PluginDriver host(44100.);
  host.SetParam(kWet, -60.);
  host.SetParam(kDry, -60.);
  host.SetParam(kIOTrim, 6.);
  for (const auto& channel : host.Render(MakeNoise(2, 12000), 512))
    for (double x : channel)
      ASSERT_EQ(x, 0.);
}

TEST(VeltoranProcessing, IOTrimScalesDryAndWet)
{
  for (bool dryOnly : {true, false})
  {
    PluginDriver host(44100.);
    host.SetParam(kDry, dryOnly ? 0. : -60.);
    host.SetParam(kWet, dryOnly ? -60. : 0.);
    host.SetParam(kIOTrim, -4.5);
    const Signal in = MakeNoise(2, 12000);
    const Signal out = host.Render(in, 512);
    for (int ch = 0; ch < 2; ++ch)
      for (size_t t = 5278; t < out[ch].size(); ++t)
        ASSERT_EQ(out[ch][t], static_cast<float>(in[ch][t - 5278]) * Gain(-4.5f));
  }
}

namespace
{

// The mono path built from the crossover and the delay line alone: split at the default
// 1000 Hz, both bands through a ring of 2206 frames (44.1 kHz), the high band highLead frames
// ahead, summed at unit gains.
Signal MonoSplitAt44k(const Signal& in, int highLead)
{
  constexpr int kRing = 2206;
  FFTFIRFilter crossover;
  crossover.SetUpFilter(4096, 1000.f, 60.f, 44100.f);
  FIRDelayComp2 latencyDelay;
  latencyDelay.SetUpDelay(crossover.GetLatency());
  const size_t frames = in[0].size();
  std::vector<float> x(in[0].begin(), in[0].end()), low(frames), high(frames);
  crossover.Process1(x.data(), low.data(), static_cast<int>(frames));
  latencyDelay.Process1(x.data(), high.data(), static_cast<int>(frames));
  for (size_t t = 0; t < frames; ++t)
    high[t] -= low[t];
  Signal out = Silence(1, static_cast<int>(frames));
  for (size_t t = kRing; t < frames; ++t)
    out[0][t] = low[t - kRing] + high[t - kRing + highLead];
  return out;
}

} // namespace

TEST(VeltoranProcessing, MonoInstanceProcessesTheOneChannel)
{
  PluginDriver host(44100., 1);
  host.SetParam(kMode, kModeSide); // ignored: a mono block is processed as Normal
  host.SetParam(kSplitBand, 1);
  host.SetParam(kHighsRange, 0);
  host.SetParam(kAheadHigh15, -1.); // 44 samples
  const Signal in = MakeNoise(1, 12000);
  EXPECT_EQ(host.Render(in, 512), MonoSplitAt44k(in, 44));
}

// Mono blocks leave the Mode parameter alone: when the second channel comes back, the mode
// the host set is in force again without being delivered anew.
TEST(VeltoranProcessing, ModeHoldsAgainAfterMonoBlocks)
{
  PluginDriver host(44100.);
  host.SetParam(kMode, kModeLeft);
  host.SetParam(kLowsRange, 0);
  host.SetParam(kAheadLow15, -10.); // 441 samples
  Signal in = MakeNoise(2, 30000);
  Signal out = Silence(2, 30000);
  for (int start = 0; start < 30000; start += 500)
  {
    host.Plug().SetChannelConnections(iplug::kOutput, 1, 1, start >= 10000);
    host.Process(in, out, start, 500);
  }
  EXPECT_TRUE(IsDelayed(out, 0, in, 0, 5278 - 441, 10000 + 5278));
  EXPECT_TRUE(IsDelayed(out, 1, in, 1, 5278, 10000 + 5278));
}

TEST(VeltoranProcessing, InPlaceBuffersGiveTheSameOutput)
{
  const Signal in = MakeNoise(2, 12000);
  PluginDriver separate(44100.);
  separate.SetParam(kSplitBand, 1);
  separate.SetParam(kDry, -6.);
  const Signal expected = separate.Render(in, 480);

  PluginDriver inPlace(44100.);
  inPlace.SetParam(kSplitBand, 1);
  inPlace.SetParam(kDry, -6.);
  Signal buffer = in;
  for (int start = 0; start < 12000; start += 480)
  {
    double* io[2] = {buffer[0].data() + start, buffer[1].data() + start};
    inPlace.Process(io, io, 480);
  }
  EXPECT_EQ(buffer, expected);
}

// An advance that glides in during one block is in force in full from the next block on,
// whatever its size: rounding in the glide must not leave the delay a sample short (255
// samples across a block of 64 frames once did, until the next block fixed it).
TEST(VeltoranProcessing, AdvanceChangeIsInForceFromTheNextBlock)
{
  constexpr int kBlock = 64;
  PluginDriver host(44100.);
  host.SetParam(kMode, kModeLeft);
  host.SetParam(kLowsRange, 0);
  const int latency = host.Latency();
  const int changeAt = (latency / kBlock + 1) * kBlock;
  Signal in = MakeNoise(2, changeAt + 4 * kBlock);
  Signal out = Silence(2, changeAt + 4 * kBlock);
  for (int start = 0; start < changeAt + 4 * kBlock; start += kBlock)
  {
    if (start == changeAt)
      host.SetParam(kAheadLow15, -5.8); // 255 samples at 44.1 kHz
    host.Process(in, out, start, kBlock);
  }
  EXPECT_TRUE(IsDelayed(out, 0, in, 0, latency - 255, changeAt + kBlock));
}

// The same input and parameter timeline in blocks of any size gives the same output. Changes
// come at frames that start a block in every render (multiples of 7 * 4096), and changes that
// glide or redesign the crossover come while the rings hold only silence.
TEST(VeltoranProcessing, OutputDoesNotDependOnTheBlockSize)
{
  constexpr int kSegment = 7 * 4096;
  struct Event
  {
    int frame;
    int param;
    double value;
  };
  const Event timeline[] = {
    {0, kSplitBand, 1},           {0, kFreq, 700.},
    {0, kLowsRange, 0},           {0, kAheadLow15, -4.},
    {0, kAheadHigh50, -20.},      {kSegment, kLowTrim, 2.},
    {kSegment, kPolH, 1},         {kSegment, kWet, -3.},
    {kSegment, kDry, -10.},       {2 * kSegment, kMode, kModeMid},
    {2 * kSegment, kSoloL, 1},    {4 * kSegment, kSoloL, 0},
    {4 * kSegment, kAheadLow15, -9.}, {4 * kSegment, kFreq, 2500.},
    {5 * kSegment, kMode, kModeRight}, {5 * kSegment, kIOTrim, -2.},
    {6 * kSegment, kBypass, 1},
  };
  Signal in = MakeNoise(2, 7 * kSegment, 3);
  for (auto& channel : in)
  {
    std::fill(channel.begin(), channel.begin() + kSegment, 0.);
    std::fill(channel.begin() + 3 * kSegment, channel.begin() + 5 * kSegment, 0.);
  }

  auto render = [&](int blockSize) {
    PluginDriver host(44100.);
    Signal out = Silence(2, 7 * kSegment);
    for (int start = 0; start < 7 * kSegment; start += blockSize)
    {
      for (const Event& e : timeline)
        if (e.frame == start)
          host.SetParam(e.param, e.value);
      host.Process(in, out, start, blockSize);
    }
    return out;
  };

  const Signal reference = render(4096);
  for (int blockSize : {1, 7, 64, 512})
  {
    SCOPED_TRACE(blockSize);
    EXPECT_EQ(render(blockSize), reference);
  }
}

// Frequency changes under signal, several of them in one transform block among them: the
// crossover is redesigned right before the transform that uses it, from the latest frequency,
// so every block size that delivers the changes within the same transform block gives the same
// output. Changes take effect at the start of the host block that carries them.
TEST(VeltoranProcessing, FrequencyChangesUnderSignalDoNotDependOnTheBlockSize)
{
  constexpr int kTransformBlock = 2048; // half of the 4096-point transform at 48 kHz
  constexpr int kFrames = 16 * kTransformBlock;
  struct Change
  {
    int frame;
    double freq;
  };
  const Change changes[] = {
    {0, 700.}, {8 * 1024 + 600, 2500.}, {8 * 1024 + 1900, 1200.}, {16 * 1024 + 1000, 150.},
    {24 * 1024 + 1800, 5000.},
  };
  Signal in = MakeNoise(2, kFrames, 5);

  auto render = [&](int blockSize, bool withChanges) {
    PluginDriver host(48000.);
    host.SetParam(kSplitBand, 1);
    host.SetParam(kSoloL, 1); // the low band alone shows the kernel in use
    Signal out = Silence(2, kFrames);
    for (int start = 0; start < kFrames; start += blockSize)
    {
      const int n = std::min(blockSize, kFrames - start);
      for (const Change& c : changes)
        if (withChanges && c.frame >= start && c.frame < start + n)
        {
          // The premise: this block size delivers the change within its transform block.
          EXPECT_EQ(start / kTransformBlock, c.frame / kTransformBlock) << blockSize;
          host.SetParam(kFreq, c.freq);
        }
      host.Process(in, out, start, n);
    }
    return out;
  };

  const Signal reference = render(4096, true);
  EXPECT_NE(reference, render(4096, false)) << "the changes must be audible";
  for (int blockSize : {1, 32, 511})
  {
    SCOPED_TRACE(blockSize);
    EXPECT_EQ(render(blockSize, true), reference);
  }
}

// A frequency set while the plug-in runs wideband is the one in force once split band comes on:
// the crossover runs and takes new frequencies in every mode.
TEST(VeltoranProcessing, AFrequencySetInWidebandIsInForceWhenTheBandsSplit)
{
  constexpr int kChangeAt = 4096;
  constexpr int kSplitAt = kChangeAt + 4 * 4096; // well after the new kernel has filled
  const Signal in = MakeNoise(2, kSplitAt + 8 * 4096, 11);

  auto render = [&](double freqBefore, double freqAfter) {
    PluginDriver host(44100.);
    host.SetParam(kFreq, freqBefore);
    host.SetUp(44100.); // the crossover designed for it
    host.SetParam(kHighsRange, 0);
    host.SetParam(kAheadHigh15, -2.); // the high band ahead: the split is audible
    Signal copy = in;
    Signal out = Silence(2, static_cast<int>(in[0].size()));
    for (int start = 0; start < static_cast<int>(in[0].size()); start += 512)
    {
      if (start == kChangeAt)
        host.SetParam(kFreq, freqAfter);
      if (start == kSplitAt)
        host.SetParam(kSplitBand, 1);
      host.Process(copy, out, start, 512);
    }
    return out;
  };

  const Signal changed = render(1000., 300.);
  EXPECT_EQ(changed, render(300., 300.));
  EXPECT_NE(changed, render(1000., 1000.)) << "the frequency must be audible";
}

// Stopping processing drops the audio history and sets nothing up: no allocation, and no new
// kernel on the spot. A frequency set before the stop reaches the crossover with the next
// block, as it reaches a fresh instance's.
TEST(VeltoranProcessing, StoppingProcessingOnlyClears)
{
  auto makeHost = [] {
    auto host = std::make_unique<PluginDriver>(48000.);
    host->SetParam(kSplitBand, 1);
    host->SetParam(kSoloL, 1); // the low band alone shows the kernel in use
    return host;
  };
  const auto stopped = makeHost();
  stopped->Render(MakeNoise(2, 20000, 12), 512);
  stopped->SetParam(kFreq, 3000.);
  std::int64_t allocations = -1;
  std::thread([&] {
    AllocationCounter::Scope scope;
    auto& processor = static_cast<Steinberg::Vst::IAudioProcessor&>(stopped->Plug());
    processor.setProcessing(false);
    processor.setProcessing(true);
    allocations = scope.Allocations();
  }).join();
  EXPECT_EQ(allocations, 0);

  const auto fresh = makeHost();
  fresh->SetParam(kFreq, 3000.);
  const Signal in = MakeNoise(2, 30000, 13);
  const Signal out = stopped->Render(in, 512);
  EXPECT_EQ(out, fresh->Render(in, 512));
  EXPECT_NE(out, Silence(2, 30000));
}

TEST(VeltoranProcessing, OddBlockSizes)
{
  PluginDriver host(44100.);
  host.SetParam(kSplitBand, 1);
  host.SetParam(kDry, -6.);

  double left[4] = {1, 2, 3, 4}, right[4] = {5, 6, 7, 8};
  double* io[2] = {left, right};
  host.Process(io, io, 0);
  EXPECT_EQ(left[0], 1.);
  EXPECT_EQ(right[3], 8.);

  // One block far larger than the set-up's block size equals the same in small blocks.
  const Signal in = MakeNoise(2, 100000);
  PluginDriver small(44100.);
  small.SetParam(kSplitBand, 1);
  small.SetParam(kDry, -6.);
  EXPECT_EQ(host.Render(in, 100000), small.Render(in, 4096));
}

// Blocks and parameter changes allocate nothing: the heap is untouched from the first block on,
// whatever the block size and whatever the changes (a solo release and a crossover redesign
// among them).
TEST(VeltoranProcessing, BlocksAndParameterChangesDoNotAllocate)
{
  PluginDriver host(48000.);
  Signal in = MakeNoise(2, 100000);
  Signal out = Silence(2, 100000);
  double* ins[2] = {in[0].data(), in[1].data()};
  double* outs[2] = {out[0].data(), out[1].data()};

  AllocationCounter::Scope scope;
  const std::pair<int, double> changes[] = {
    {kSplitBand, 1}, {kFreq, 2345.}, {kAheadLow50, -12.}, {kSoloL, 1}, {kSoloH, 1},
    {kMode, kModeSide}, {kWet, -60.}, {kDry, -3.}, {kPolL, 1}, {kBypass, 1}, {kSplitBand, 0},
  };
  for (auto [param, value] : changes)
  {
    host.SetParam(param, value);
    for (int n : {0, 1, 64, 4097})
      host.Process(ins, outs, n);
  }
  host.Process(ins, outs, 100000);
  EXPECT_EQ(scope.Allocations(), 0);
}
