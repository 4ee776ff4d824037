#pragma once

#include "AlignedAllocator.h"

#include <vector>

/// Delays one or two sample streams by a whole number of samples, one ring per channel and
/// one position shared by both. Each step reads its entry before overwriting it, so a sample
/// comes back exactly the set-up length of steps later.
///   FIRDelayComp2 delay;
///   delay.SetUpDelay(crossover.GetLatency());
///   delay.Process2(left, right, delayedLeft, delayedRight);
///
/// SetUpDelay must run before any other operation; only it allocates. Nothing here locks:
/// the owner keeps set-up, clearing and steps from overlapping.
class FIRDelayComp2
{
public:
  using FloatVector = std::vector<float, audiofft::AlignedAllocator<float>>;

  /// Rings of length samples (lengths below 1 are taken as 1), all zero, position 0.
  void SetUpDelay(int length);

  /// Zeroes both rings and restarts at position 0.
  void ClearAudioBuffers();

  /// One step of the first channel; the second channel's ring is left as it is.
  void Process1(float input, float& output)
  {
    const int p = mDelayPos;
    output = mDelayBuf1[p];
    mDelayBuf1[p] = input;
    mDelayPos = p + 1 < mDelayLength ? p + 1 : 0;
  }

  /// One step of both channels.
  void Process2(float input1, float input2, float& output1, float& output2)
  {
    const int p = mDelayPos;
    output1 = mDelayBuf1[p];
    output2 = mDelayBuf2[p];
    mDelayBuf1[p] = input1;
    mDelayBuf2[p] = input2;
    mDelayPos = p + 1 < mDelayLength ? p + 1 : 0;
  }

private:
  FloatVector mDelayBuf1; // first channel's ring, mDelayLength entries after set-up
  FloatVector mDelayBuf2; // second channel's ring, the same length
  int mDelayLength = 10;  // the delay in samples, which is also the ring length
  int mDelayPos = 0;      // the entry that the next step reads and then overwrites
};
