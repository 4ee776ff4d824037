/*
 * Exercises the processor half of the framework: channel-I/O strings parsed into configurations,
 * buses and maximum totals, per-direction connection flags, the rate, block size and latency
 * setters, and ProcessBuffers' routing of attached buffers into ProcessBlock. RecordingProcessor
 * writes input + 1000 × channel + a running frame count, so each output sample shows its channel,
 * its input and its place in the stream across chunks. Each processing test sets the block size
 * and the connections, then attaches input and output buffers before every ProcessBuffers call,
 * because attachments last for one block only.
 */
#include <cmath>
#include <numeric>
#include <gtest/gtest.h>

#include "TestPlugin.h"

using iplug::kInput;
using iplug::kOutput;
using iplug::sample;

namespace
{

// Records the blocks it is handed and writes, per output channel, a running frame counter
// plus 1000 times the channel index plus its input's sample, so that the output shows where
// every sample went.
class RecordingProcessor : public TestPlugin
{
public:
  explicit RecordingProcessor(const iplug::Config& config = MakeTestConfig())
    : TestPlugin(config)
  {
  }

  // Reads an input pointer for every output channel, which the two-in, two-out default provides.
  // Example: channel 1, frame 3 of the first block, input 0.5 gives 0.5 + 1000 + 0 + 3 = 1003.5.
  void ProcessBlock(sample** inputs, sample** outputs, int nFrames) override
  {
    // Recorded so tests can check that the chunk sizes sum to the frames passed in and that none
    // exceeds the block size.
    mBlockSizes.push_back(nFrames);
    for (int ch = 0; ch < MaxNChannels(kOutput); ++ch)
    {
      for (int i = 0; i < nFrames; ++i)
        outputs[ch][i] = inputs[ch][i] + 1000.0 * ch + mFramesSeen + i;
    }
    // Advanced after the block so the next chunk continues the count; without it every chunk would
    // restart at zero and the whole-buffer comparison against the frame index would fail.
    mFramesSeen += nFrames;
  }

  std::vector<int> mBlockSizes;
  int mFramesSeen = 0;
};

} // namespace

TEST(IPlugProcessorIO, ChannelIOStringsParse)
{
  struct Case
  {
    const char* text;
    std::vector<std::pair<int, int>> configs;
    int maxIn, maxOut;
  };
  // The fourth string keeps only its leading 2-2: the stray, incomplete, suffixed and negative
  // tokens add no configuration. The empty string gives none and zero maxima.
  const Case cases[] = {
    {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
    {"0-2", {{0, 2}}, 0, 2},
    {"  2-2   1-2 ", {{2, 2}, {1, 2}}, 2, 2},
    {"2-2 x 3 4- 1-1a -1-1", {{2, 2}}, 2, 2},
    {"", {}, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    TestPlugin plug(MakeTestConfig(1, c.text));
    ASSERT_EQ(plug.NIOConfigs(), static_cast<int>(c.configs.size()));
    for (int i = 0; i < plug.NIOConfigs(); ++i)
    {
      EXPECT_EQ(plug.GetIOConfig(i).mNInputs, c.configs[i].first);
      EXPECT_EQ(plug.GetIOConfig(i).mNOutputs, c.configs[i].second);
      EXPECT_TRUE(plug.LegalIO(c.configs[i].first, c.configs[i].second));
    }
    EXPECT_EQ(plug.MaxNChannels(kInput), c.maxIn);
    EXPECT_EQ(plug.MaxNChannels(kOutput), c.maxOut);
  }
  // The default string is "1-1 2-2", so pairs that mix its counts are illegal, and index 2, one
  // past the last configuration, reads 0 inputs.
  TestPlugin plug;
  EXPECT_FALSE(plug.LegalIO(1, 2));
  EXPECT_FALSE(plug.LegalIO(2, 1));
  EXPECT_EQ(plug.GetIOConfig(2).mNInputs, 0);
}

TEST(IPlugProcessorIO, ChannelIOStringsGiveBusesAndTotals)
{
  struct Case
  {
    const char* text;
    // Per configuration: channels of its input bus and of its output bus, 0 for no bus.
    std::vector<std::pair<int, int>> buses;
    int totalNInChans, totalNOutChans, totalNInBuses, totalNOutBuses;
  };
  // Totals are maxima over the configurations, not sums: "0-2 1-1" gives 1 input channel and 2
  // output channels, with one bus each way.
  const Case cases[] = {
    {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2, 1, 1},
    {"0-2 1-1", {{0, 2}, {1, 1}}, 1, 2, 1, 1},
    {"2-0 junk", {{2, 0}}, 2, 0, 1, 0},
    {"", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    std::vector<iplug::IOConfig> configs(3); // replaced, not appended to
    // Seeded with -1 so that every total must be written, zeros included for the empty string.
    int totals[4] = {-1, -1, -1, -1};
    const int n = iplug::IPlugProcessor::ParseChannelIOStr(c.text, configs, totals[0], totals[1],
                                                          totals[2], totals[3]);
    ASSERT_EQ(n, static_cast<int>(c.buses.size()));
    ASSERT_EQ(configs.size(), c.buses.size());
    for (size_t i = 0; i < configs.size(); ++i)
    {
      const int expectedChans[2] = {c.buses[i].first, c.buses[i].second};
      // dir indexes expectedChans, so this relies on kInput being 0 and kOutput 1.
      for (const iplug::ERoute dir : {kInput, kOutput})
      {
        const int nChans = expectedChans[dir];
        // A configuration has one bus in a direction that has channels and none otherwise, so bus
        // index 1 never exists.
        ASSERT_EQ(configs[i].NBuses(dir), nChans > 0 ? 1 : 0);
        EXPECT_EQ(configs[i].GetBusInfo(dir, 1), nullptr);
        if (nChans == 0)
          continue;
        EXPECT_EQ(configs[i].GetBusInfo(dir, 0)->mDirection, dir);
        EXPECT_EQ(configs[i].GetBusInfo(dir, 0)->mNChans, nChans);
      }
    }
    EXPECT_EQ(totals[0], c.totalNInChans);
    EXPECT_EQ(totals[1], c.totalNOutChans);
    EXPECT_EQ(totals[2], c.totalNInBuses);
    EXPECT_EQ(totals[3], c.totalNOutBuses);
  }
}

TEST(IPlugProcessorIO, ConnectionsPerDirection)
{
  TestPlugin plug;
  EXPECT_EQ(plug.NChannelsConnected(kOutput), 0);
  plug.SetChannelConnections(kOutput, 0, 2, true);
  plug.SetChannelConnections(kInput, 0, 1, true);
  plug.SetChannelConnections(kInput, 1, 100, false); // beyond the channels: ignored
  // Input channel 2 lies past the two inputs, so this connects nothing and input 1 stays
  // unconnected.
  plug.SetChannelConnections(kInput, 2, 1, true);
  EXPECT_TRUE(plug.IsChannelConnected(kOutput, 1));
  EXPECT_FALSE(plug.IsChannelConnected(kInput, 1));
  EXPECT_FALSE(plug.IsChannelConnected(kInput, 2));
  EXPECT_FALSE(plug.IsChannelConnected(kInput, -1));
  EXPECT_EQ(plug.NChannelsConnected(kInput), 1);
  EXPECT_EQ(plug.NChannelsConnected(kOutput), 2);
  plug.SetChannelConnections(kOutput, 1, 1, false);
  EXPECT_FALSE(plug.IsChannelConnected(kOutput, 1));
}

TEST(IPlugProcessorSetup, RatesAndBlockSizes)
{
  TestPlugin plug;
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), iplug::kDefaultBlockSize);
  EXPECT_TRUE(plug.SetSampleRate(48000.0));
  // Zero, negative, NaN and infinite rates are each refused, and 48000 stays in force.
  for (double bad : {0.0, -44100.0, std::nan(""), HUGE_VAL})
    EXPECT_FALSE(plug.SetSampleRate(bad));
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  // Block sizes are clamped into 1 .. kMaxBlockSize rather than refused.
  plug.SetBlockSize(0);
  EXPECT_EQ(plug.GetBlockSize(), 1);
  plug.SetBlockSize(1 << 30);
  EXPECT_EQ(plug.GetBlockSize(), iplug::kMaxBlockSize);
  EXPECT_EQ(plug.GetLatency(), 0);
  plug.SetLatency(5278);
  EXPECT_EQ(plug.GetLatency(), 5278);
}

TEST(IPlugProcessorBuffers, UnconnectedInputsReadZerosAndOutputsWriteScratch)
{
  RecordingProcessor plug;
  plug.SetBlockSize(8);
  plug.SetChannelConnections(kInput, 0, 1, true);
  plug.SetChannelConnections(kOutput, 0, 1, true);

  // Input 1 holds 7.0 and both outputs -1.0, so any read of the unconnected input or write to the
  // unconnected output would show.
  std::vector<sample> in0(8, 0.5), in1(8, 7.0), out0(8, -1.0), out1(8, -1.0);
  sample* ins[] = {in0.data(), in1.data()};
  sample* outs[] = {out0.data(), out1.data()};
  plug.AttachBuffers(kInput, 0, 2, ins);
  plug.AttachBuffers(kOutput, 0, 2, outs);
  plug.ProcessBuffers(sample(0), 8);

  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(out0[i], 0.5 + i);
  EXPECT_EQ(out1, std::vector<sample>(8, -1.0)); // channel 1 is not connected
  EXPECT_EQ(in1, std::vector<sample>(8, 7.0));
  // Channel 1 read zeros: the scratch output got 1000 + i, not 1007 + i. Read it back by
  // connecting the output only and attaching nothing to the input.
  plug.SetChannelConnections(kOutput, 1, 1, true);
  plug.AttachBuffers(kOutput, 0, 2, outs);
  // The frame counter stands at 8 after the first block, so out0 becomes 0 + 8 + i and out1
  // becomes 0 + 1000 + 8 + i.
  plug.ProcessBuffers(sample(0), 8);
  for (int i = 0; i < 8; ++i)
  {
    EXPECT_EQ(out0[i], 8.0 + i); // buffers from the previous block are forgotten: zeros in
    EXPECT_EQ(out1[i], 1000.0 + 8 + i);
  }
}

TEST(IPlugProcessorBuffers, LargeBlocksAreProcessedInChunksSampleExact)
{
  // Sizes below, at and just over the 64-frame block, and one that needs 1562 full chunks plus 32
  // frames.
  for (int nFrames : {1, 63, 64, 65, 100000})
  {
    SCOPED_TRACE(nFrames);
    RecordingProcessor plug;
    plug.SetBlockSize(64);
    plug.SetChannelConnections(kInput, 0, 2, true);
    plug.SetChannelConnections(kOutput, 0, 2, true);
    std::vector<sample> in0(nFrames), in1(nFrames), out0(nFrames), out1(nFrames);
    // A distinct value for each frame makes any dropped, repeated or reordered frame visible.
    std::iota(in0.begin(), in0.end(), 0.25);
    std::iota(in1.begin(), in1.end(), -0.5);
    sample* ins[] = {in0.data(), in1.data()};
    sample* outs[] = {out0.data(), out1.data()};
    plug.AttachBuffers(kInput, 0, 2, ins);
    plug.AttachBuffers(kOutput, 0, 2, outs);
    plug.ProcessBuffers(sample(0), nFrames);

    for (int i = 0; i < nFrames; ++i)
    {
      // Equality with in + i holds only if the chunks run in order with no gap, because the
      // counter carries over from chunk to chunk.
      ASSERT_EQ(out0[i], in0[i] + i) << i;
      ASSERT_EQ(out1[i], in1[i] + 1000.0 + i) << i;
    }
    EXPECT_EQ(std::accumulate(plug.mBlockSizes.begin(), plug.mBlockSizes.end(), 0), nFrames);
    for (int size : plug.mBlockSizes)
      EXPECT_LE(size, 64);
  }
}

TEST(IPlugProcessorBuffers, EmptyBlockStillReachesTheProcessor)
{
  RecordingProcessor plug;
  // A negative count reaches ProcessBlock as zero frames, as the recorded sizes show.
  for (int nFrames : {0, -5})
    plug.ProcessBuffers(sample(0), nFrames);
  EXPECT_EQ(plug.mBlockSizes, (std::vector<int>{0, 0}));
}

TEST(IPlugProcessorBuffers, DefaultProcessingCopiesInputsInPlaceOrNot)
{
  // TestPlugin keeps the default ProcessBlock; the expectations show it copies input 0 to output 0
  // and writes zeros to the output that has no input.
  TestPlugin plug(MakeTestConfig(1, "1-2"));
  plug.SetChannelConnections(kInput, 0, 1, true);
  plug.SetChannelConnections(kOutput, 0, 2, true);
  std::vector<sample> in0{1, 2, 3}, out0(3, 9.0), out1(3, 9.0);
  sample* ins[] = {in0.data()};
  sample* outs[] = {out0.data(), out1.data()};
  plug.AttachBuffers(kInput, 0, 1, ins);
  plug.AttachBuffers(kOutput, 0, 2, outs);
  plug.ProcessBuffers(sample(0), 3);
  EXPECT_EQ(out0, in0);
  EXPECT_EQ(out1, std::vector<sample>(3, 0.0));

  // Input and output share out0, so the copy must leave its values as they were.
  sample* inPlace[] = {out0.data()};
  plug.AttachBuffers(kInput, 0, 1, inPlace);
  plug.AttachBuffers(kOutput, 0, 2, outs);
  plug.ProcessBuffers(sample(0), 3);
  EXPECT_EQ(out0, in0);
}
