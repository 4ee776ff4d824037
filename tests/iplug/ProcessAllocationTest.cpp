/*
 * Verifies that once the block size and the connections are set, ProcessBuffers allocates nothing
 * for any frame count: zero, one, exactly a block, one over, and many blocks. The first scope
 * proves the counter sees allocations at all.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestPlugin.h"

using iplug::kInput;
using iplug::kOutput;
using iplug::sample;

TEST(IPlugProcessorBuffers, ProcessingAllocatesNothingWhateverTheBlockSize)
{
  TestPlugin plug;
  {
    AllocationCounter::Scope setUp;
    plug.SetBlockSize(4096);
    ASSERT_GT(setUp.Allocations(), 0) << "the counter sees the set-up's allocations";
  }
  plug.SetBlockSize(512);
  plug.SetChannelConnections(kInput, 0, 1, true);
  plug.SetChannelConnections(kOutput, 0, 2, true);
  std::vector<sample> in0(100000, 0.25), out0(100000), out1(100000);
  sample* ins[] = {in0.data()};
  sample* outs[] = {out0.data(), out1.data()};

  AllocationCounter::Scope processing;
  for (int nFrames : {0, 1, 512, 513, 100000})
  {
    plug.AttachBuffers(kInput, 0, 1, ins);
    plug.AttachBuffers(kOutput, 0, 2, outs);
    plug.ProcessBuffers(sample(0), nFrames);
  }
  EXPECT_EQ(processing.Allocations(), 0);
  // Default processing copies input 0 through to the last frame; input 1 is unconnected, so out1
  // gets zeros.
  EXPECT_EQ(out0[99999], 0.25);
  EXPECT_EQ(out1[99999], 0.0);
}
