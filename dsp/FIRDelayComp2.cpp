#include "FIRDelayComp2.h"

#include <algorithm>

namespace
{

// Up to the ring's end: each entry is read before the sample that replaces it is stored.
void Exchange(const float* input, float* output, float* ring, int n)
{
  std::copy_n(ring, n, output);
  std::copy_n(input, n, ring);
}

} // namespace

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

void FIRDelayComp2::Process1(const float* input, float* output, int n)
{
  while (n > 0)
  {
    const int run = std::min(n, mDelayLength - mDelayPos);
    Exchange(input, output, mDelayBuf1.data() + mDelayPos, run);
    mDelayPos = mDelayPos + run < mDelayLength ? mDelayPos + run : 0;
    input += run;
    output += run;
    n -= run;
  }
}

void FIRDelayComp2::Process2(const float* input1, const float* input2, float* output1,
                             float* output2, int n)
{
  while (n > 0)
  {
    const int run = std::min(n, mDelayLength - mDelayPos);
    Exchange(input1, output1, mDelayBuf1.data() + mDelayPos, run);
    Exchange(input2, output2, mDelayBuf2.data() + mDelayPos, run);
    mDelayPos = mDelayPos + run < mDelayLength ? mDelayPos + run : 0;
    input1 += run;
    input2 += run;
    output1 += run;
    output2 += run;
    n -= run;
  }
}
