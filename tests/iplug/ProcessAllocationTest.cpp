#include <atomic>
#include <cstdlib>
#include <new>
#include <gtest/gtest.h>

#include "TestPlugin.h"

// Counts every allocation of this test program, so that a test can assert that a call made
// none.
namespace
{
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
// GCC cannot see that the replaced operator new pairs malloc with these frees.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using iplug::kInput;
using iplug::kOutput;
using iplug::sample;

TEST(IPlugProcessorBuffers, ProcessingAllocatesNothingWhateverTheBlockSize)
{
  TestPlugin plug;
  const long beforeSetUp = gAllocations.load();
  plug.SetBlockSize(4096);
  ASSERT_GT(gAllocations.load(), beforeSetUp) << "the counter sees the set-up's allocations";
  plug.SetBlockSize(512);
  plug.SetChannelConnections(kInput, 0, 1, true);
  plug.SetChannelConnections(kOutput, 0, 2, true);
  std::vector<sample> in0(100000, 0.25), out0(100000), out1(100000);
  sample* ins[] = {in0.data()};
  sample* outs[] = {out0.data(), out1.data()};

  const long before = gAllocations.load();
  for (int nFrames : {0, 1, 512, 513, 100000})
  {
    plug.AttachBuffers(kInput, 0, 1, ins);
    plug.AttachBuffers(kOutput, 0, 2, outs);
    plug.ProcessBuffers(sample(0), nFrames);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(out0[99999], 0.25);
  EXPECT_EQ(out1[99999], 0.0);
}
