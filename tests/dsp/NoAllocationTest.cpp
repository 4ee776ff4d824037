/*
 * Checks that the allocation counter sees only what happens inside a Scope. It then runs a
 * crossover filter and a delay set to its latency through 64 blocks of audio-thread calls inside
 * one scope, expecting no allocation or release at all.
 */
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
  // Made before the scope exists, so the counts below must leave it out.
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
  // Three, one each for the scalar new, the array new and the aligned vector's buffer, and each
  // released again.
  EXPECT_EQ(scope.Allocations(), 3);
  EXPECT_EQ(scope.Deallocations(), 3);
}

// Everything the signal path's parts do on the audio thread: spans across many block ends,
// kernel designs at once and in slices, clearing, and a mono stream turning stereo.
TEST(AudioPath, AllocatesNothing)
{
  FFTFIRFilter crossover;
  // Setup allocates, so it runs before the scope opens.
  crossover.SetUpFilter(4096, 1000.0f, 60.0f, 48000.0f);
  FIRDelayComp2 latencyDelay;
  // The delay matches the crossover's latency, so the delayed input lines up with the filtered
  // output.
  latencyDelay.SetUpDelay(crossover.GetLatency());
  std::vector<float> input(512), negated(512);
  for (std::size_t t = 0; t < input.size(); ++t)
  {
    input[t] = std::sin(0.05f * static_cast<float>(t));
    negated[t] = -input[t];
  }
  std::vector<float> low1(512), low2(512), delayed1(512), delayed2(512);

  float sum = 0.0f;
  AllocationCounter::Scope scope;
  for (int block = 0; block < 64; ++block)
  {
    // Requests a slightly different frequency each block, cycling through five values.
    crossover.RequestFilterFreq(1000.0f + 50.0f * (block % 5), 60.0f);
    crossover.Process2(input.data(), negated.data(), low1.data(), low2.data(), 512);
    latencyDelay.Process2(input.data(), negated.data(), delayed1.data(), delayed2.data(), 512);
    for (int t = 0; t < 512; ++t)
      sum += (delayed1[t] - low1[t]) + (delayed2[t] - low2[t]);
    if (block % 8 == 3)
      crossover.SetFilterFreq(200.0f + 100.0f * block, 60.0f);
    if (block % 16 == 9)
    {
      crossover.ClearAudioBuffers();
      latencyDelay.ClearAudioBuffers();
    }
    if (block % 16 == 12)
    {
      for (int span = 0; span < 5; ++span)
      {
        // Five spans of 500 samples each end mid-block, unlike the 512-sample blocks.
        crossover.Process1(input.data(), low1.data(), 500);
        latencyDelay.Process1(input.data(), delayed1.data(), 500);
      }
      crossover.CopyFirstChannelToSecond();
    }
  }
  EXPECT_EQ(scope.Allocations(), 0);
  EXPECT_EQ(scope.Deallocations(), 0);
  EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
