#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

constexpr float kWindowValue = 60.0f;

std::vector<float> Noise(int length, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
  std::vector<float> signal(length);
  for (float& sample : signal)
    sample = distribution(generator);
  return signal;
}

std::vector<float> Sine(int length, double frequency, double rate)
{
  std::vector<float> signal(length);
  for (int t = 0; t < length; ++t)
    signal[t] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * t / rate));
  return signal;
}

// The first channel through Process1 in spans of the given length (the last one shorter).
std::vector<float> RunMono(FFTFIRFilter& filter, const std::vector<float>& input, int span = 1)
{
  const int length = static_cast<int>(input.size());
  std::vector<float> output(length);
  for (int start = 0; start < length; start += span)
    filter.Process1(input.data() + start, output.data() + start, std::min(span, length - start));
  return output;
}


struct Design
{
  int fftSize;
  float frequency;
  float rate;
};

void PrintTo(const Design& design, std::ostream* out)
{
  *out << design.fftSize << "pt_" << design.frequency << "Hz_at_" << design.rate;
}

class CrossoverResponse : public testing::TestWithParam<Design>
{
protected:
  void SetUp() override
  {
    const Design& design = GetParam();
    mFilter.SetUpFilter(design.fftSize, design.frequency, kWindowValue, design.rate);
  }

  // Gain of a steady sine on its way through, after the filter has filled: the output must
  // be the input scaled and delayed by exactly the latency (linear phase), which the fit's
  // residual checks.
  float SteadyGain(double frequency)
  {
    const Design& design = GetParam();
    const int n = design.fftSize;
    const int latency = mFilter.GetLatency();
    const std::vector<float> input = Sine(5 * n, frequency, design.rate);
    mFilter.ClearAudioBuffers();
    const std::vector<float> output = RunMono(mFilter, input);

    double correlation = 0.0;
    double energy = 0.0;
    for (int t = n; t < 5 * n; ++t)
    {
      correlation += static_cast<double>(output[t]) * input[t - latency];
      energy += static_cast<double>(input[t - latency]) * input[t - latency];
    }
    const double gain = correlation / energy;
    double residual = 0.0;
    for (int t = n; t < 5 * n; ++t)
      residual = std::max(residual, std::fabs(output[t] - gain * input[t - latency]));
    EXPECT_LT(residual, 1e-5) << "not a pure delay of the input at " << frequency << " Hz";
    return static_cast<float>(gain);
  }

  FFTFIRFilter mFilter;
};

TEST_P(CrossoverResponse, ImpulseResponsePeaksAtTheLatencySymmetricallyWithUnitDcGain)
{
  const int n = GetParam().fftSize;
  const int latency = mFilter.GetLatency();
  ASSERT_EQ(latency, 3 * n / 4);
  std::vector<float> impulse(2 * n, 0.0f);
  impulse[0] = 1.0f;
  const std::vector<float> response = RunMono(mFilter, impulse);

  for (int t = 0; t < n / 2; ++t)
    ASSERT_EQ(response[t], 0.0f) << "call " << t;
  const auto peak = std::max_element(response.begin(), response.end());
  EXPECT_EQ(peak - response.begin(), latency);
  for (int k = 1; k <= n / 4; ++k)
    ASSERT_NEAR(response[latency - k], response[latency + k], 1e-6f * *peak) << "offset " << k;
  for (int t = n + 1; t < 2 * n; ++t)
    ASSERT_NEAR(response[t], 0.0f, 1e-6f) << "call " << t;

  float sum = 0.0f;
  for (float tap : response)
    sum += tap;
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST_P(CrossoverResponse, PassesBelowHalvesAtAndStopsAboveTheSplitFrequency)
{
  const Design& design = GetParam();
  EXPECT_NEAR(SteadyGain(design.frequency / 4.0), 1.0f, 0.005f);
  EXPECT_NEAR(SteadyGain(design.frequency), 0.5f, 0.002f);
  EXPECT_LT(std::fabs(SteadyGain(design.frequency * 2.0)), 0.001f); // below -60 dB
  if (design.frequency * 4.0 < design.rate / 2.0)
  {
    EXPECT_LT(std::fabs(SteadyGain(design.frequency * 4.0)), 0.001f);
  }
}

// The plug-in's sizes with the extremes of its split range at each rate, and the
// constructor's size.
INSTANTIATE_TEST_SUITE_P(Designs, CrossoverResponse,
                         testing::Values(Design{1024, 500.0f, 44100.0f},
                                         Design{4096, 60.0f, 44100.0f},
                                         Design{4096, 1000.0f, 44100.0f},
                                         Design{4096, 8000.0f, 48000.0f},
                                         Design{8192, 60.0f, 96000.0f},
                                         Design{8192, 2000.0f, 88200.0f},
                                         Design{16384, 500.0f, 176400.0f},
                                         Design{16384, 8000.0f, 192000.0f}),
                         testing::PrintToStringParamName());

TEST(FFTFIRFilter, HalvesASineAtTheSplitFrequencyWithinAThousandth)
{
  FFTFIRFilter filter;
  filter.SetUpFilter(4096, 1000.0f, kWindowValue, 44100.0f);
  const std::vector<float> input = Sine(6 * 4096, 1000.0, 44100.0);
  const std::vector<float> output = RunMono(filter, input);
  const float peak = *std::max_element(output.begin() + 4096, output.end());
  EXPECT_NEAR(peak, 0.5f, 0.001f);
}

TEST(FFTFIRFilter, ConstantInputComesOutUnchangedOnceTheFilterIsFull)
{
  FFTFIRFilter filter;
  filter.SetUpFilter(4096, 200.0f, kWindowValue, 48000.0f);
  const std::vector<float> output = RunMono(filter, std::vector<float>(3 * 4096, 0.3f));
  for (int t = 4096; t < 3 * 4096; ++t)
    ASSERT_NEAR(output[t], 0.3f, 1e-6f) << "call " << t;
}

TEST(FFTFIRFilter, FreshFilterIsSizedFor1024PointsAndSilentForHalfABlock)
{
  FFTFIRFilter filter;
  EXPECT_EQ(filter.GetLatency(), 768);
  const std::vector<float> output = RunMono(filter, Noise(1024, 1));
  for (int t = 0; t < 512; ++t)
    ASSERT_EQ(output[t], 0.0f) << "call " << t;
  EXPECT_NE(output[600], 0.0f);
}

TEST(FFTFIRFilter, LatencyIsThreeQuartersOfTheSize)
{
  FFTFIRFilter filter;
  for (auto [size, latency] : {std::pair{1024, 768}, {4096, 3072}, {8192, 6144}, {16384, 12288}})
  {
    filter.SetUpFilter(size, 1000.0f, kWindowValue, 48000.0f);
    EXPECT_EQ(filter.GetLatency(), latency) << size;
  }
}

TEST(FFTFIRFilter, BesselIsTheSeriesTruncatedAfterNineTerms)
{
  EXPECT_EQ(FFTFIRFilter::Bessel(0.0f), 1.0f);
  EXPECT_NEAR(FFTFIRFilter::Bessel(1.0f), 1.2660659f, 1e-6f); // the full I0 to float precision
  EXPECT_NEAR(FFTFIRFilter::Bessel(2.0f * std::numbers::pi_v<float>), 87.11f, 0.01f);
  // The exact I0(104.72) is near 1.2e44; the truncated series is far smaller.
  EXPECT_NEAR(FFTFIRFilter::Bessel(104.72f), 6.85e19f, 0.01e19f);
  EXPECT_TRUE(std::isfinite(FFTFIRFilter::Bessel(837.8f)));
}

TEST(FFTFIRFilter, RefusedSizeLeavesTheFilterAsItWas)
{
  FFTFIRFilter filter;
  filter.SetUpFilter(2048, 1000.0f, kWindowValue, 48000.0f);
  FFTFIRFilter reference;
  reference.SetUpFilter(2048, 1000.0f, kWindowValue, 48000.0f);
  const std::vector<float> input = Noise(3000, 2);
  std::vector<float> output(input.size());
  std::vector<float> expected(input.size());
  filter.Process1(input.data(), output.data(), 1500);
  reference.Process1(input.data(), expected.data(), 1500);
  for (int size : {0, -4096, 3000})
    EXPECT_THROW(filter.SetUpFilter(size, 1000.0f, kWindowValue, 48000.0f), std::invalid_argument);
  EXPECT_EQ(filter.GetLatency(), 1536);
  filter.Process1(input.data() + 1500, output.data() + 1500, 1500);
  reference.Process1(input.data() + 1500, expected.data() + 1500, 1500);
  EXPECT_EQ(output, expected);
}

// The plug-in forms the high band as the input, delayed by the crossover's latency, minus the
// low band.
class BandSplit : public testing::Test
{
protected:
  static constexpr int kSize = 4096;
  static constexpr float kSplit = 1000.0f;
  static constexpr float kRate = 48000.0f;

  void SetUp() override
  {
    mCrossover.SetUpFilter(kSize, kSplit, kWindowValue, kRate);
    mDelay.SetUpDelay(mCrossover.GetLatency());
  }

  struct Bands
  {
    std::vector<float> low, high, delayed;
  };

  Bands Split(const std::vector<float>& input)
  {
    const int length = static_cast<int>(input.size());
    Bands bands{std::vector<float>(length), std::vector<float>(length),
                std::vector<float>(length)};
    mCrossover.Process1(input.data(), bands.low.data(), length);
    mDelay.Process1(input.data(), bands.delayed.data(), length);
    for (int t = 0; t < length; ++t)
      bands.high[t] = bands.delayed[t] - bands.low[t];
    return bands;
  }

  static float LargestFrom(const std::vector<float>& signal, int start)
  {
    float largest = 0.0f;
    for (std::size_t t = start; t < signal.size(); ++t)
      largest = std::max(largest, std::fabs(signal[t]));
    return largest;
  }

  static float LargestDifferenceFrom(const std::vector<float>& a, const std::vector<float>& b,
                                     int start)
  {
    float largest = 0.0f;
    for (std::size_t t = start; t < a.size(); ++t)
      largest = std::max(largest, std::fabs(a[t] - b[t]));
    return largest;
  }

  FFTFIRFilter mCrossover;
  FIRDelayComp2 mDelay;
};

TEST_F(BandSplit, LowPlusHighIsTheDelayedInput)
{
  const std::vector<float> input = Noise(5 * kSize, 9);
  const Bands bands = Split(input);
  const int latency = mCrossover.GetLatency();
  for (std::size_t t = 0; t < input.size(); ++t)
  {
    ASSERT_NEAR(bands.low[t] + bands.high[t], bands.delayed[t], 1e-6f) << "call " << t;
    ASSERT_EQ(bands.delayed[t], t >= static_cast<std::size_t>(latency) ? input[t - latency] : 0.0f);
  }
}

// Only a delay that matches the crossover's latency to the sample leaves nothing of a low
// tone in the high band, and all of a high tone.
TEST_F(BandSplit, BandsAreAlignedSoEachToneEndsUpInOneBand)
{
  const Bands lowTone = Split(Sine(6 * kSize, kSplit / 8.0, kRate));
  EXPECT_LT(LargestFrom(lowTone.high, 2 * kSize), 1e-3f);
  EXPECT_LT(LargestDifferenceFrom(lowTone.low, lowTone.delayed, 2 * kSize), 1e-3f);

  mCrossover.ClearAudioBuffers();
  mDelay.ClearAudioBuffers();
  const Bands highTone = Split(Sine(6 * kSize, kSplit * 8.0, kRate));
  EXPECT_LT(LargestFrom(highTone.low, 2 * kSize), 1e-3f);
  EXPECT_LT(LargestDifferenceFrom(highTone.high, highTone.delayed, 2 * kSize), 1e-3f);
}

// Whatever the spans, each channel of Process2 comes out as Process1 gives it one sample at a
// time.
TEST(FFTFIRFilter, SpansOfAnyLengthGiveEachChannelWhatProcess1GivesIt)
{
  for (int size : {1024, 4096})
    for (int span : {1, 7, 512, 3000})
    {
      SCOPED_TRACE(testing::Message() << "size " << size << ", spans of " << span);
      FFTFIRFilter stereo;
      FFTFIRFilter left;
      FFTFIRFilter right;
      for (FFTFIRFilter* filter : {&stereo, &left, &right})
        filter->SetUpFilter(size, 700.0f, kWindowValue, 44100.0f);
      const std::vector<float> input1 = Noise(4 * size + 17, 3);
      const std::vector<float> input2 = Noise(4 * size + 17, 4);
      const int length = static_cast<int>(input1.size());
      std::vector<float> out1(length), out2(length);
      for (int start = 0; start < length; start += span)
      {
        const int n = std::min(span, length - start);
        stereo.Process2(input1.data() + start, input2.data() + start, out1.data() + start,
                        out2.data() + start, n);
      }
      EXPECT_EQ(out1, RunMono(left, input1));
      EXPECT_EQ(out2, RunMono(right, input2));
    }
}

// Each output may be its own input buffer: no output depends on its own frame's input.
TEST(FFTFIRFilter, InPlaceSpansGiveTheSameOutput)
{
  FFTFIRFilter inPlace;
  FFTFIRFilter separate;
  inPlace.SetUpFilter(1024, 900.0f, kWindowValue, 44100.0f);
  separate.SetUpFilter(1024, 900.0f, kWindowValue, 44100.0f);
  const std::vector<float> input1 = Noise(3000, 12);
  const std::vector<float> input2 = Noise(3000, 13);
  std::vector<float> buffer1 = input1, buffer2 = input2;
  inPlace.Process2(buffer1.data(), buffer2.data(), buffer1.data(), buffer2.data(), 3000);
  std::vector<float> out1(3000), out2(3000);
  separate.Process2(input1.data(), input2.data(), out1.data(), out2.data(), 3000);
  EXPECT_EQ(buffer1, out1);
  EXPECT_EQ(buffer2, out2);
}

// A mono stream that turns stereo: the second channel takes up the first channel's history,
// as if it had been fed the same samples, and never plays what it held before the mono part.
TEST(FFTFIRFilter, SecondChannelTakesUpTheFirstChannelsHistory)
{
  constexpr int kSize = 1024;
  FFTFIRFilter filter;
  FFTFIRFilter fedBoth;
  filter.SetUpFilter(kSize, 500.0f, kWindowValue, 44100.0f);
  fedBoth.SetUpFilter(kSize, 500.0f, kWindowValue, 44100.0f);
  const std::vector<float> old2 = Noise(kSize, 5);
  const std::vector<float> mono = Noise(3 * kSize + 100, 6);
  const std::vector<float> after1 = Noise(3 * kSize, 7);
  const std::vector<float> after2 = Noise(3 * kSize, 8);
  std::vector<float> out1(3 * kSize + 100), out2(3 * kSize + 100);

  // The filter's second channel holds other audio from before the mono part.
  filter.Process2(old2.data(), old2.data(), out1.data(), out2.data(), kSize);
  filter.Process1(mono.data(), out1.data(), static_cast<int>(mono.size()));
  filter.CopyFirstChannelToSecond();
  fedBoth.Process2(old2.data(), old2.data(), out1.data(), out2.data(), kSize);
  fedBoth.Process2(mono.data(), mono.data(), out1.data(), out2.data(),
                   static_cast<int>(mono.size()));

  std::vector<float> expected1(3 * kSize), expected2(3 * kSize);
  filter.Process2(after1.data(), after2.data(), out1.data(), out2.data(), 3 * kSize);
  fedBoth.Process2(after1.data(), after2.data(), expected1.data(), expected2.data(), 3 * kSize);
  out1.resize(3 * kSize);
  out2.resize(3 * kSize);
  EXPECT_EQ(out1, expected1);
  EXPECT_EQ(out2, expected2);
}

TEST(FFTFIRFilter, RedesignKeepsTheHistoryUntilTheBlockEndAndThenActsAlone)
{
  constexpr int kSize = 2048;
  constexpr int kBlock = kSize / 2;
  const std::vector<float> input = Noise(6 * kBlock, 8);
  const int blockEnd = 3 * kBlock - 1; // the call that completes the current block
  // Inside the block, and right before its completing call: the latest redesign that still
  // filters the block's transform, so the outputs of the next block already differ.
  for (int changeAt : {2 * kBlock + 300, blockEnd})
  {
    SCOPED_TRACE(changeAt);
    bool differs = false;
    FFTFIRFilter redesigned;
    FFTFIRFilter unchanged;
    FFTFIRFilter newFromStart;
    redesigned.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
    unchanged.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
    newFromStart.SetUpFilter(kSize, 3000.0f, kWindowValue, 48000.0f);

    for (int t = 0; t < static_cast<int>(input.size()); ++t)
    {
      if (t == changeAt)
        redesigned.SetFilterFreq(3000.0f, kWindowValue);
      float out = 0.0f, old = 0.0f, fresh = 0.0f;
      redesigned.Process1(&input[t], &out, 1);
      unchanged.Process1(&input[t], &old, 1);
      newFromStart.Process1(&input[t], &fresh, 1);
      if (t <= blockEnd)
      {
        ASSERT_EQ(out, old) << "call " << t;
      }
      else if (t <= blockEnd + kBlock)
      {
        differs = differs || out != old;
      }
      // The block after the change still adds the old kernel's tail; then only the new acts.
      if (t > blockEnd + kBlock)
      {
        ASSERT_FLOAT_EQ(out, fresh) << "call " << t;
      }
    }
    EXPECT_TRUE(differs) << "the block after the change is not filtered by the new kernel";
  }
}

// A request made anywhere in one block, in spans of any length, is designed during the next
// block and filters from that block's end; one made right after a set-up or a clear, before
// the first sample, filters from the end of the first block. Exactly as a design made at once
// at the start of the block that designs it.
TEST(FFTFIRFilter, RequestFiltersFromTheEndOfTheBlockAfterIt)
{
  constexpr int kSize = 2048;
  constexpr int kBlock = kSize / 2;
  const std::vector<float> input = Noise(8 * kBlock, 14);
  const int length = static_cast<int>(input.size());

  FFTFIRFilter unchanged;
  unchanged.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
  const std::vector<float> old = RunMono(unchanged, input);

  struct Case
  {
    int requestAt;
    int span;
    int designedFrom; // the start of the block that designs it
  };
  for (const Case c : {Case{2 * kBlock, 1, 3 * kBlock}, Case{2 * kBlock, 5 * kBlock, 3 * kBlock},
                       Case{2 * kBlock + 500, 7, 3 * kBlock}, Case{3 * kBlock - 1, 1, 3 * kBlock},
                       Case{2 * kBlock + 100, 100, 3 * kBlock}, Case{0, 1, 0},
                       Case{0, 5 * kBlock, 0}})
  {
    SCOPED_TRACE(testing::Message() << "request at " << c.requestAt << ", spans of " << c.span);
    FFTFIRFilter reference;
    reference.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
    std::vector<float> expected(length);
    reference.Process1(input.data(), expected.data(), c.designedFrom);
    reference.SetFilterFreq(3000.0f, kWindowValue);
    reference.Process1(input.data() + c.designedFrom, expected.data() + c.designedFrom,
                       length - c.designedFrom);
    EXPECT_NE(expected, old) << "the request must be audible";

    FFTFIRFilter filter;
    filter.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
    std::vector<float> output(length);
    filter.Process1(input.data(), output.data(), c.requestAt);
    filter.RequestFilterFreq(3000.0f, kWindowValue);
    for (int start = c.requestAt; start < length; start += c.span)
    {
      const int n = std::min(c.span, length - start);
      filter.Process1(input.data() + start, output.data() + start, n);
    }
    EXPECT_EQ(output, expected);
  }
}

// A request that changes while the one before is being designed follows one block later; one
// that goes back to the kernel in use before the block ends designs nothing.
TEST(FFTFIRFilter, RequestsFollowEachOtherBlockByBlock)
{
  constexpr int kSize = 1024;
  constexpr int kBlock = kSize / 2;
  const std::vector<float> input = Noise(10 * kBlock, 15);
  const int length = static_cast<int>(input.size());

  FFTFIRFilter reference;
  reference.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
  std::vector<float> expected(length);
  reference.SetFilterFreq(2000.0f, kWindowValue);
  reference.Process1(input.data(), expected.data(), 2 * kBlock);
  reference.SetFilterFreq(5000.0f, kWindowValue);
  reference.Process1(input.data() + 2 * kBlock, expected.data() + 2 * kBlock, 8 * kBlock);

  FFTFIRFilter filter;
  filter.SetUpFilter(kSize, 400.0f, kWindowValue, 48000.0f);
  std::vector<float> output(length);
  filter.RequestFilterFreq(2000.0f, kWindowValue); // before block 0: designed during it
  filter.Process1(input.data(), output.data(), kBlock + 10);
  filter.RequestFilterFreq(5000.0f, kWindowValue); // in block 1: designed during block 2
  filter.Process1(input.data() + kBlock + 10, output.data() + kBlock + 10, 3 * kBlock);
  filter.RequestFilterFreq(100.0f, kWindowValue); // block 4, taken back before it ends
  filter.Process1(input.data() + 4 * kBlock + 10, output.data() + 4 * kBlock + 10, 100);
  filter.RequestFilterFreq(5000.0f, kWindowValue);
  filter.Process1(input.data() + 4 * kBlock + 110, output.data() + 4 * kBlock + 110,
                  length - 4 * kBlock - 110);
  EXPECT_EQ(output, expected);
}

TEST(FFTFIRFilter, ClearGivesAFreshStartOnBothChannels)
{
  constexpr int kSize = 4096;
  FFTFIRFilter filter;
  FFTFIRFilter fresh;
  filter.SetUpFilter(kSize, 1500.0f, kWindowValue, 48000.0f);
  fresh.SetUpFilter(kSize, 1500.0f, kWindowValue, 48000.0f);
  const std::vector<float> before = Noise(kSize + 1234, 10);
  std::vector<float> out1(2 * kSize), out2(2 * kSize);
  filter.Process2(before.data(), before.data(), out1.data(), out2.data(),
                  static_cast<int>(before.size()));

  filter.ClearAudioBuffers();
  const std::vector<float> after1 = Noise(2 * kSize, 11);
  std::vector<float> after2 = after1;
  for (float& sample : after2)
    sample *= 0.5f;
  std::vector<float> expected1(2 * kSize), expected2(2 * kSize);
  filter.Process2(after1.data(), after2.data(), out1.data(), out2.data(), 2 * kSize);
  fresh.Process2(after1.data(), after2.data(), expected1.data(), expected2.data(), 2 * kSize);
  for (int t = 0; t < kSize / 2; ++t)
  {
    ASSERT_EQ(out1[t], 0.0f) << "call " << t;
    ASSERT_EQ(out2[t], 0.0f) << "call " << t;
  }
  EXPECT_EQ(out1, expected1);
  EXPECT_EQ(out2, expected2);
}

} // namespace
