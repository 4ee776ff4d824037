// The host bypass path on its own: the input comes back delayed by the latency, across block
// boundaries and ring wraps, with missing channels silent.
#include <gtest/gtest.h>

#include <vector>

#include "BypassDelay.h"

using iplug::BypassDelay;
using iplug::sample;

namespace
{

// Frame t of channel c: a value no other frame has.
sample Signal(int c, int t) { return 1.0 + c * 100000.0 + t; }

// Writes frames [start, start + n) of two channels and reads the same block back delayed.
std::vector<std::vector<sample>> RunBlock(BypassDelay& delay, int start, int n, int latency)
{
  std::vector<std::vector<sample>> in(2, std::vector<sample>(static_cast<size_t>(n)));
  for (int c = 0; c < 2; ++c)
  {
    for (int i = 0; i < n; ++i)
      in[c][i] = Signal(c, start + i);
  }
  std::vector<std::vector<sample>> out(2, std::vector<sample>(static_cast<size_t>(n), -1.0));
  const sample* ins[] = {in[0].data(), in[1].data()};
  sample* outs[] = {out[0].data(), out[1].data()};
  delay.Write(ins, 2, n);
  delay.Read(outs, 2, n, latency);
  return out;
}

TEST(BypassDelay, GivesTheInputBackDelayedAcrossBlocksOfAnySize)
{
  struct Case
  {
    int latency;
    int capacity;
    std::vector<int> blocks;
  };
  const Case cases[] = {
    {3, 3 + 64, {64, 64, 64, 64, 64}},
    {0, 16, {16, 1, 15, 16}},
    {100, 100 + 32, {1, 32, 7, 32, 31, 32, 32, 32, 32, 5}},
    {5, 5 + 8, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "latency " << c.latency << ", capacity " << c.capacity);
    BypassDelay delay;
    delay.Resize(2, c.capacity);
    int t = 0;
    for (const int n : c.blocks)
    {
      const auto out = RunBlock(delay, t, n, c.latency);
      for (int ch = 0; ch < 2; ++ch)
      {
        for (int i = 0; i < n; ++i)
        {
          const int from = t + i - c.latency;
          ASSERT_EQ(out[ch][i], from < 0 ? 0.0 : Signal(ch, from)) << "frame " << t + i;
        }
      }
      t += n;
    }
  }
}

TEST(BypassDelay, ClearForgetsTheInputAndMissingChannelsAreSilent)
{
  BypassDelay delay;
  delay.Resize(3, 10 + 8);
  RunBlock(delay, 0, 8, 10);
  delay.Clear();
  const auto out = RunBlock(delay, 8, 8, 10);
  for (int ch = 0; ch < 2; ++ch)
  {
    for (const sample value : out[ch])
      EXPECT_EQ(value, 0.0);
  }

  // The third channel has no input; a null output is skipped.
  std::vector<sample> left(8, 1.0);
  std::vector<sample> third(8, -1.0);
  const sample* ins[] = {left.data(), nullptr};
  sample* outs[] = {left.data(), nullptr, third.data()};
  for (int block = 0; block < 4; ++block)
  {
    delay.Write(ins, 2, 8);
    delay.Read(outs, 3, 8, 10);
  }
  for (const sample value : third)
    EXPECT_EQ(value, 0.0);
}

// A latency that grew without a new set-up is cut to what the rings hold; a delay that was
// never sized does nothing.
TEST(BypassDelay, ALongerDelayThanTheRingsHoldIsCut)
{
  BypassDelay delay;
  delay.Resize(2, 4 + 8);
  int t = 0;
  for (int block = 0; block < 3; ++block, t += 8)
    RunBlock(delay, t, 8, 4);
  const auto out = RunBlock(delay, t, 8, 1000);
  EXPECT_EQ(out[0][0], Signal(0, t - 4));

  BypassDelay unsized;
  std::vector<sample> buffer(8, 0.5);
  const sample* ins[] = {buffer.data()};
  sample* outs[] = {buffer.data()};
  unsized.Write(ins, 1, 8);
  unsized.Read(outs, 1, 8, 3);
  EXPECT_EQ(buffer[0], 0.5);
}

} // namespace
