/*
 * Tests a two-channel fixed delay: each output sample equals the input from exactly the set length
 * earlier, with zeros until then. Helpers build ramp signals and feed both channels through
 * Process2 in spans. A parameterised suite crosses delay lengths with span sizes and covers
 * clearing mid-stream. Single cases cover re-setup, mixing Process1 with Process2, and lengths
 * below one.
 */
#include "FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

float Ramp(int t)
{
  // Offset by one so no input sample is zero, since a zero could not be told apart from the
  // silence the delay gives before it fills.
  return static_cast<float>(t + 1);
}

std::vector<float> Ramp(int length, float scale)
{
  std::vector<float> signal(length);
  for (int t = 0; t < length; ++t)
    signal[t] = scale * Ramp(t);
  return signal;
}

// Both streams through Process2 in spans of the given length (the last one shorter).
void RunInSpans(FIRDelayComp2& delay, const std::vector<float>& in1,
                const std::vector<float>& in2, std::vector<float>& out1,
                std::vector<float>& out2, int span)
{
  const int length = static_cast<int>(in1.size());
  // Prefilled so a sample Process2 never writes keeps -1 instead of the zero expected before the
  // delay fills.
  out1.assign(length, -1.0f);
  out2.assign(length, -1.0f);
  for (int start = 0; start < length; start += span)
  {
    // Only the last span is shorter: length 20 with span 8 gives spans of 8, 8 and 4.
    const int n = std::min(span, length - start);
    delay.Process2(in1.data() + start, in2.data() + start, out1.data() + start,
                   out2.data() + start, n);
  }
}

struct DelayCase
{
  int length;
  int span;
};

class DelayLength : public testing::TestWithParam<DelayCase>
{
};

// However the stream is cut, every sample comes back exactly the length later.
TEST_P(DelayLength, DelaysBothStreamsByExactlyTheLengthWhateverTheSpans)
{
  const auto [length, span] = GetParam();
  FIRDelayComp2 delay;
  delay.SetUpDelay(length);
  // Three lengths and five more samples carry the output around the delay several times and stop
  // partway; length 3 gives 14 samples.
  const std::vector<float> in1 = Ramp(3 * length + 5, 1.0f);
  const std::vector<float> in2 = Ramp(3 * length + 5, -10.0f);
  std::vector<float> out1, out2;
  RunInSpans(delay, in1, in2, out1, out2, span);
  for (int t = 0; t < static_cast<int>(in1.size()); ++t)
  {
    ASSERT_EQ(out1[t], t >= length ? in1[t - length] : 0.0f) << "step " << t;
    ASSERT_EQ(out2[t], t >= length ? in2[t - length] : 0.0f) << "step " << t;
  }

  // A second instance driven only through Process1 must give the first channel's output span for
  // span.
  FIRDelayComp2 mono;
  mono.SetUpDelay(length);
  for (int start = 0; start < static_cast<int>(in1.size()); start += span)
  {
    const int n = std::min(span, static_cast<int>(in1.size()) - start);
    std::vector<float> out(n);
    mono.Process1(in1.data() + start, out.data(), n);
    ASSERT_TRUE(std::equal(out.begin(), out.end(), out1.begin() + start)) << "span at " << start;
  }
}

TEST_P(DelayLength, ClearMidStreamRestartsFromSilence)
{
  const auto [length, span] = GetParam();
  FIRDelayComp2 delay;
  delay.SetUpDelay(length);
  std::vector<float> out1, out2;
  // Runs past the length, so the delay holds samples that have not come out yet; length 4 gives 7
  // samples, with 4 to 7 still held.
  RunInSpans(delay, Ramp(length + length / 2 + 1, 1.0f), Ramp(length + length / 2 + 1, 1.0f),
             out1, out2, span);
  // After this, frames before the length must read zero, not the held samples.
  delay.ClearAudioBuffers();
  const std::vector<float> in1 = Ramp(2 * length + 3, -1.0f);
  const std::vector<float> in2 = Ramp(2 * length + 3, 2.0f);
  RunInSpans(delay, in1, in2, out1, out2, span);
  for (int t = 0; t < 2 * length + 3; ++t)
  {
    ASSERT_EQ(out1[t], t >= length ? in1[t - length] : 0.0f) << "step " << t;
    ASSERT_EQ(out2[t], t >= length ? in2[t - length] : 0.0f) << "step " << t;
  }
}

// One and a few samples, then the plug-in's lengths: its shortest crossover latency (3072), its
// dry delay at 48 kHz (5473), a long one (14881) and its longest dry delay (21889); spans of one
// sample, of a host block, and longer than the ring.
INSTANTIATE_TEST_SUITE_P(Lengths, DelayLength,
                         testing::Values(DelayCase{1, 1}, DelayCase{1, 4}, DelayCase{2, 1},
                                         DelayCase{3, 2}, DelayCase{3, 8}, DelayCase{7, 7},
                                         DelayCase{3072, 1}, DelayCase{3072, 128},
                                         DelayCase{5473, 511}, DelayCase{14881, 4096},
                                         DelayCase{21889, 128}, DelayCase{21889, 30000}));

TEST(FIRDelayComp2, ShortExamplesFromTheDesign)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(3);
  const float inputs[] = {1, 2, 3, 4, 5};
  float outputs[5] = {};
  // With length 3 and inputs 1 to 5, three zeros come first, then 1 and 2.
  delay.Process1(inputs, outputs, 5);
  EXPECT_EQ(std::vector<float>(outputs, outputs + 5), (std::vector<float>{0, 0, 0, 1, 2}));

  // A new length restarts both channels from zero: inputs 1 and 10 appear only at step 2.
  delay.SetUpDelay(2);
  const float in1[] = {1, 2, 3, 4};
  const float in2[] = {10, 20, 30, 40};
  float out1[4] = {}, out2[4] = {};
  delay.Process2(in1, in2, out1, out2, 4);
  EXPECT_EQ(std::vector<float>(out1, out1 + 4), (std::vector<float>{0, 0, 1, 2}));
  EXPECT_EQ(std::vector<float>(out2, out2 + 4), (std::vector<float>{0, 0, 10, 20}));
}

TEST(FIRDelayComp2, SetUpAgainWithTheSameLengthZeroesAndRestarts)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(4);
  const std::vector<float> before = Ramp(6, 1.0f);
  std::vector<float> output(8);
  delay.Process1(before.data(), output.data(), 6);
  // Before this call the delay still holds 3 to 6; the scale of 100 makes any of them show at
  // once.
  delay.SetUpDelay(4);
  const std::vector<float> after = Ramp(8, 100.0f);
  delay.Process1(after.data(), output.data(), 8);
  for (int t = 0; t < 8; ++t)
    ASSERT_EQ(output[t], t >= 4 ? after[t - 4] : 0.0f) << "step " << t;
}

// Process1 moves the shared position and leaves the second ring alone, so the second channel
// later returns what its entries last received.
TEST(FIRDelayComp2, Process2AfterProcess1ReturnsWhatTheSecondRingLastReceived)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(3);
  const float in1[] = {1, 2, 3, 4, 5, 6, 7};
  const float in2[] = {10, 20, 0, 0, 50, 60, 70};
  float out1[7] = {}, out2[7] = {};
  delay.Process2(in1, in2, out1, out2, 2);                 // entries 0 and 1
  delay.Process1(in1 + 2, out1 + 2, 2);                    // entries 2 and 0, second ring untouched
  delay.Process2(in1 + 4, in2 + 4, out1 + 4, out2 + 4, 3); // entries 1, 2 and 0
  EXPECT_EQ(std::vector<float>(out1 + 4, out1 + 7), (std::vector<float>{2, 3, 4}));
  // The last call reads entries 1, 2 and 0: 20 and 10 came from the first Process2, and entry 2
  // has never been written on the second channel, so it gives 0.
  EXPECT_EQ(std::vector<float>(out2 + 4, out2 + 7), (std::vector<float>{20, 0, 10}));
}

// Zero and a negative length both give a one-sample delay: a zero, then the first input.
TEST(FIRDelayComp2, LengthsBelowOneActAsOne)
{
  for (int length : {0, -5})
  {
    FIRDelayComp2 delay;
    delay.SetUpDelay(length);
    const float inputs[] = {1, 2};
    float outputs[2] = {-1, -1};
    delay.Process1(inputs, outputs, 2);
    EXPECT_EQ(outputs[0], 0.0f);
    EXPECT_EQ(outputs[1], 1.0f);
  }
}

} // namespace
