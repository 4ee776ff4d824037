#include "FIRDelayComp2.h"

#include <algorithm>

void FIRDelayComp2::SetUpDelay(int length)
{
  // A ring of no entries would have every step touch memory it does not own.
  mDelayLength = std::max(length, 1);
  mDelayPos = 0;
  mDelayBuf1.resize(mDelayLength);
  mDelayBuf2.resize(mDelayLength);
  ClearAudioBuffers();
}

void FIRDelayComp2::ClearAudioBuffers()
{
  std::fill(mDelayBuf1.begin(), mDelayBuf1.end(), 0.0f);
  std::fill(mDelayBuf2.begin(), mDelayBuf2.end(), 0.0f);
  mDelayPos = 0;
}
