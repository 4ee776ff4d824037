#include "BandRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int kLength = 50;

// Feeds frames numbered from 1 (the first slot) and their negatives (the second) and tells, for
// every frame of a block, how far ahead of the ring's full length it was read: the delay in
// force at that frame.
class DelayProbe
{
public:
  explicit DelayProbe(int length = kLength) { mRing.SetLength(length); mLength = length; }

  // One block of nFrames, in spans of the given length; returns each frame's delay of the
  // first slot, and checks that the second slot followed it (or took the whole ring).
  std::vector<int> Block(int target, int nFrames, int span, bool passSecond = false)
  {
    mRing.BeginBlock(target, nFrames);
    std::vector<int> delays;
    for (int first = 0; first < nFrames; first += span)
    {
      const int n = std::min(span, nFrames - first);
      std::vector<float> in0(n), in1(n), out0(n), out1(n);
      for (int k = 0; k < n; ++k)
      {
        in0[k] = static_cast<float>(mFrame + k + 1);
        in1[k] = -in0[k];
      }
      mRing.Process(in0.data(), in1.data(), out0.data(), out1.data(), first, n, passSecond);
      for (int k = 0; k < n; ++k)
      {
        const int now = mFrame + k + 1;
        const int delay = out0[k] == 0.0f ? -1 : mLength - (now - static_cast<int>(out0[k]));
        delays.push_back(delay);
        const float second = passSecond ? (now > mLength ? -(now - mLength) : 0.0f) : -out0[k];
        EXPECT_EQ(out1[k], second) << "frame " << now;
      }
      mFrame += n;
    }
    return delays;
  }

  BandRing mRing;
  int mLength;
  int mFrame = 0;
};

struct GlideCase
{
  const char* name;
  int start;
  int target;
  int nFrames;
  std::vector<int> delays;
};

void PrintTo(const GlideCase& c, std::ostream* out)
{
  *out << c.name;
}

class BandRingGlide : public testing::TestWithParam<GlideCase>
{
};

// The delay of every frame of a block that glides from start to target, whatever the spans it
// comes in; the last frame takes the target exactly.
TEST_P(BandRingGlide, EveryFrameUsesItsStepOfTheGlide)
{
  const GlideCase& c = GetParam();
  for (int span : {1, 3, 64})
  {
    SCOPED_TRACE(testing::Message() << "spans of " << span);
    DelayProbe probe;
    probe.Block(c.start, 2 * kLength, 64); // the ring full of numbered frames, the start held
    EXPECT_EQ(probe.Block(c.target, c.nFrames, span), c.delays);
    EXPECT_EQ(probe.mRing.Delay(), c.target);
  }
}

INSTANTIATE_TEST_SUITE_P(
  Glides, BandRingGlide,
  testing::Values(GlideCase{"up_0_to_10_in_11", 0, 10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                  GlideCase{"down_10_to_0_in_6", 10, 0, 6, {10, 8, 6, 4, 2, 0}},
                  GlideCase{"one_frame_moves_at_once", 3, 7, 1, {7}},
                  GlideCase{"one_up_in_5", 4, 5, 5, {4, 4, 4, 4, 5}},
                  GlideCase{"held", 6, 6, 4, {6, 6, 6, 6}},
                  GlideCase{"held_at_the_longest", kLength - 1, kLength - 1, 5,
                            {kLength - 1, kLength - 1, kLength - 1, kLength - 1, kLength - 1}}),
  testing::PrintToStringParamName());

// 255 frames across 64 in single precision: the step times 63 lands just below 255. The last
// frame takes the target all the same, or the band would stay a frame short for good.
TEST(BandRing, TheLastFrameTakesTheTargetWhereTheStepFallsShort)
{
  DelayProbe probe(300);
  probe.Block(0, 600, 64);
  const std::vector<int> delays = probe.Block(255, 64, 64);
  EXPECT_EQ(delays[62], static_cast<int>(255.0f / 63.0f * 62.0f));
  EXPECT_EQ(delays.back(), 255);
}

// A held delay reads in spans, also near the ring's length, where a frame reads what the
// frame just before it wrote; the passed slot always takes the whole ring.
TEST(BandRing, HeldDelaysReadTheRightFramesInSpansOfAnyLength)
{
  for (int delay : {0, 1, 17, kLength - 2, kLength - 1})
    for (int span : {1, 7, 49, 200})
      for (bool passSecond : {false, true})
      {
        SCOPED_TRACE(testing::Message() << "delay " << delay << ", spans of " << span
                                        << (passSecond ? ", second passed" : ""));
        DelayProbe probe;
        probe.Block(delay, 1, 1, passSecond);
        const std::vector<int> delays = probe.Block(delay, 4 * kLength, span, passSecond);
        for (int k = kLength; k < 4 * kLength; ++k)
          ASSERT_EQ(delays[k], delay) << "frame " << k;
      }
}

// A delay from an earlier, higher rate can exceed a shorter ring: it is taken modulo the length.
TEST(BandRing, ADelayLongerThanTheRingIsTakenModuloItsLength)
{
  DelayProbe probe;
  probe.Block(kLength + 7, 1, 1);
  const std::vector<int> delays = probe.Block(kLength + 7, 3 * kLength, 16);
  for (int k = kLength; k < 3 * kLength; ++k)
    ASSERT_EQ(delays[k], 7) << "frame " << k;
}

TEST(BandRing, ClearAndANewLengthStartFromSilence)
{
  DelayProbe probe;
  probe.Block(0, 3 * kLength, 16);
  probe.mRing.Clear();
  std::vector<int> delays = probe.Block(0, kLength, 16);
  EXPECT_TRUE(std::all_of(delays.begin(), delays.end(), [](int d) { return d == -1; }));

  probe.mRing.SetLength(20);
  probe.mLength = 20;
  delays = probe.Block(0, 40, 16);
  EXPECT_TRUE(std::all_of(delays.begin(), delays.begin() + 20, [](int d) { return d == -1; }));
  EXPECT_TRUE(std::all_of(delays.begin() + 20, delays.end(), [](int d) { return d == 0; }));
}

} // namespace
