#include "FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

float Ramp(int t)
{
  return static_cast<float>(t + 1);
}

class DelayLength : public testing::TestWithParam<int>
{
};

TEST_P(DelayLength, Process1DelaysByExactlyTheLength)
{
  const int length = GetParam();
  FIRDelayComp2 delay;
  delay.SetUpDelay(length);
  for (int t = 0; t < 3 * length + 5; ++t)
  {
    float output = -1.0f;
    delay.Process1(Ramp(t), output);
    ASSERT_EQ(output, t >= length ? Ramp(t - length) : 0.0f) << "step " << t;
  }
}

TEST_P(DelayLength, Process2DelaysBothStreamsByExactlyTheLength)
{
  const int length = GetParam();
  FIRDelayComp2 delay;
  delay.SetUpDelay(length);
  for (int t = 0; t < 3 * length + 5; ++t)
  {
    float output1 = -1.0f, output2 = -1.0f;
    delay.Process2(Ramp(t), -10.0f * Ramp(t), output1, output2);
    ASSERT_EQ(output1, t >= length ? Ramp(t - length) : 0.0f) << "step " << t;
    ASSERT_EQ(output2, t >= length ? -10.0f * Ramp(t - length) : 0.0f) << "step " << t;
  }
}

TEST_P(DelayLength, ClearMidStreamRestartsFromSilence)
{
  const int length = GetParam();
  FIRDelayComp2 delay;
  delay.SetUpDelay(length);
  float output1 = 0.0f, output2 = 0.0f;
  for (int t = 0; t < length + length / 2 + 1; ++t)
    delay.Process2(Ramp(t), Ramp(t), output1, output2);
  delay.ClearAudioBuffers();
  for (int t = 0; t < 2 * length + 3; ++t)
  {
    delay.Process2(-Ramp(t), 2.0f * Ramp(t), output1, output2);
    ASSERT_EQ(output1, t >= length ? -Ramp(t - length) : 0.0f) << "step " << t;
    ASSERT_EQ(output2, t >= length ? 2.0f * Ramp(t - length) : 0.0f) << "step " << t;
  }
}

// One and a few samples, then the plug-in's lengths: its shortest crossover latency (3072), its
// dry delay at 48 kHz (5473), a long one (14881) and its longest dry delay (21889).
INSTANTIATE_TEST_SUITE_P(Lengths, DelayLength,
                         testing::Values(1, 2, 3, 7, 3072, 5473, 14881, 21889));

TEST(FIRDelayComp2, ShortExamplesFromTheDesign)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(3);
  std::vector<float> outputs;
  for (float input : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
  {
    float output = -1.0f;
    delay.Process1(input, output);
    outputs.push_back(output);
  }
  EXPECT_EQ(outputs, (std::vector<float>{0, 0, 0, 1, 2}));

  delay.SetUpDelay(2);
  std::vector<std::pair<float, float>> pairs;
  for (float input : {1.0f, 2.0f, 3.0f, 4.0f})
  {
    float output1 = -1.0f, output2 = -1.0f;
    delay.Process2(input, 10.0f * input, output1, output2);
    pairs.emplace_back(output1, output2);
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{0, 0}, {0, 0}, {1, 10}, {2, 20}}));
}

TEST(FIRDelayComp2, SetUpAgainWithTheSameLengthZeroesAndRestarts)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(4);
  float output = 0.0f;
  for (int t = 0; t < 6; ++t)
    delay.Process1(Ramp(t), output);
  delay.SetUpDelay(4);
  for (int t = 0; t < 8; ++t)
  {
    delay.Process1(100.0f + t, output);
    ASSERT_EQ(output, t >= 4 ? 100.0f + (t - 4) : 0.0f) << "step " << t;
  }
}

// Process1 moves the shared position and leaves the second ring alone, so the second channel
// later returns what its entries last received.
TEST(FIRDelayComp2, Process2AfterProcess1ReturnsWhatTheSecondRingLastReceived)
{
  FIRDelayComp2 delay;
  delay.SetUpDelay(3);
  float output1 = 0.0f, output2 = 0.0f;
  delay.Process2(1.0f, 10.0f, output1, output2); // entry 0
  delay.Process2(2.0f, 20.0f, output1, output2); // entry 1
  delay.Process1(3.0f, output1);                 // entry 2, second ring untouched
  delay.Process1(4.0f, output1);                 // entry 0
  delay.Process2(5.0f, 50.0f, output1, output2); // entry 1
  EXPECT_EQ(output1, 2.0f);
  EXPECT_EQ(output2, 20.0f);
  delay.Process2(6.0f, 60.0f, output1, output2); // entry 2
  EXPECT_EQ(output1, 3.0f);
  EXPECT_EQ(output2, 0.0f);
  delay.Process2(7.0f, 70.0f, output1, output2); // entry 0
  EXPECT_EQ(output1, 4.0f);
  EXPECT_EQ(output2, 10.0f);
}

TEST(FIRDelayComp2, LengthsBelowOneActAsOne)
{
  for (int length : {0, -5})
  {
    FIRDelayComp2 delay;
    delay.SetUpDelay(length);
    float output = -1.0f;
    delay.Process1(1.0f, output);
    EXPECT_EQ(output, 0.0f);
    delay.Process1(2.0f, output);
    EXPECT_EQ(output, 1.0f);
  }
}

} // namespace
