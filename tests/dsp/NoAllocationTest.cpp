#include "AllocationCounter.h"
#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// A store the compiler cannot drop, so the allocations below really happen.
void* volatile gSink = nullptr;

TEST(AllocationCounter, SeesAllocationsAndReleasesInsideAScopeOnly)
{
  gSink = new int(1);
  delete static_cast<int*>(gSink);
  AllocationCounter::Scope scope;
  EXPECT_EQ(scope.Allocations(), 0);
  gSink = new int(2);
  delete static_cast<int*>(gSink);
  gSink = new float[16];
  delete[] static_cast<float*>(gSink);
  {
    std::vector<float, audiofft::AlignedAllocator<float>> aligned(100);
    gSink = aligned.data();
  }
  EXPECT_EQ(scope.Allocations(), 3);
  EXPECT_EQ(scope.Deallocations(), 3);
}

// Everything the plug-in does on its audio thread: per-sample calls across many block ends,
// a kernel redesign after a block, and clearing.
TEST(AudioPath, AllocatesNothing)
{
  FFTFIRFilter crossover;
  crossover.SetUpFilter(4096, 1000.0f, 60.0f, 48000.0f);
  FIRDelayComp2 latencyDelay;
  latencyDelay.SetUpDelay(crossover.GetLatency());
  std::vector<float> input(512);
  for (std::size_t t = 0; t < input.size(); ++t)
    input[t] = std::sin(0.05f * static_cast<float>(t));

  float sum = 0.0f;
  AllocationCounter::Scope scope;
  for (int block = 0; block < 64; ++block)
  {
    for (float sample : input)
    {
      float low1 = 0.0f, low2 = 0.0f, delayed1 = 0.0f, delayed2 = 0.0f;
      crossover.Process2(sample, -sample, low1, low2);
      latencyDelay.Process2(sample, -sample, delayed1, delayed2);
      sum += (delayed1 - low1) + (delayed2 - low2);
    }
    if (block % 8 == 3)
      crossover.SetFilterFreq(200.0f + 100.0f * block, 60.0f);
    if (block % 16 == 9)
    {
      crossover.ClearAudioBuffers();
      latencyDelay.ClearAudioBuffers();
    }
    if (block % 16 == 12)
    {
      float low = 0.0f, delayed = 0.0f;
      for (int t = 0; t < 2500; ++t)
      {
        crossover.Process1(input[t % 512], low);
        latencyDelay.Process1(input[t % 512], delayed);
      }
    }
  }
  EXPECT_EQ(scope.Allocations(), 0);
  EXPECT_EQ(scope.Deallocations(), 0);
  EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
