#pragma once

#include "AlignedAllocator.h"

#include <vector>

/// Delays one or two sample streams by a whole number of samples, one ring per channel and
/// one position shared by both. Each sample comes back exactly the set-up length of samples
/// later, however the stream is cut into spans.
///   FIRDelayComp2 delay;
///   delay.SetUpDelay(crossover.GetLatency());
///   delay.Process2(left, right, delayedLeft, delayedRight, nFrames);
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

  /// n samples of the first channel; the second channel's ring is left as it is. The output
  /// must not overlap the input.
  void Process1(const float* input, float* output, int n);

  /// n samples of both channels; no output may overlap an input.
  void Process2(const float* input1, const float* input2, float* output1, float* output2,
                int n);

private:
  FloatVector mDelayBuf1; // first channel's ring, mDelayLength entries after set-up
  FloatVector mDelayBuf2; // second channel's ring, the same length
  int mDelayLength = 10;  // the delay in samples, which is also the ring length
  int mDelayPos = 0;      // the entry that the next sample reads and then overwrites
};
