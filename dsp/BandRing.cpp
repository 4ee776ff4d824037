#include "BandRing.h"

#include <algorithm>

namespace
{

// (delay + writePos) mod length for a write position inside the ring. A delay from an
// earlier, higher rate can exceed the ring; the division is kept off the common path.
int RingPosition(int delay, int writePos, int length)
{
  if (delay >= length)
    delay %= length;
  const int pos = delay + writePos;
  return pos >= length ? pos - length : pos;
}

} // namespace

void BandRing::SetLength(int length)
{
  mLength = std::clamp(length, 1, kCapacity);
  Clear();
}

void BandRing::Clear()
{
  for (float* slot : mRing)
    std::fill_n(slot, mLength, 0.0f);
  mWritePos = 0;
}

void BandRing::BeginBlock(int target, int nFrames)
{
  mStart = mDelay;
  mTarget = target;
  mBlockFrames = nFrames;
  mStep = target == mStart || nFrames <= 1
            ? 0.0f
            : static_cast<float>(target - mStart) / static_cast<float>(nFrames - 1);
}

void BandRing::Process(const float* in0, const float* in1, float* out0, float* out1, int first,
                       int n, bool passSecond)
{
  if (mStart != mTarget)
    Glide(in0, in1, out0, out1, first, n, passSecond);
  else
    Hold(in0, in1, out0, out1, n, passSecond);
}

void BandRing::Glide(const float* in0, const float* in1, float* out0, float* out1, int first,
                     int n, bool passSecond)
{
  float* ring0 = mRing[0];
  float* ring1 = mRing[1];
  const int length = mLength;
  int writePos = mWritePos;
  int delay = mDelay;
  for (int k = 0; k < n; ++k)
  {
    // The last frame of a block takes the target exactly: the float step can land just below
    // it (255 samples across 64 frames gives 254), which would leave the delay a sample short
    // for the whole next block. This also moves one-frame blocks at once.
    const int i = first + k;
    delay = i == mBlockFrames - 1 ? mTarget : mStart + static_cast<int>(mStep * static_cast<float>(i));
    if (++writePos >= length)
      writePos = 0;
    const int readPos = RingPosition(delay, writePos, length);
    out0[k] = ring0[readPos];
    out1[k] = ring1[passSecond ? writePos : readPos];
    ring0[writePos] = in0[k];
    ring1[writePos] = in1[k];
  }
  mWritePos = writePos;
  mDelay = delay;
}

// With the delay held, a frame reads what was written (length - delay) frames before it: up to
// that many frames can be read first and written after, a span at a time.
void BandRing::Hold(const float* in0, const float* in1, float* out0, float* out1, int n,
                    bool passSecond)
{
  const int length = mLength;
  const int lead = mDelay % length;
  const int chunkLimit = length - lead;
  for (int done = 0; done < n;)
  {
    const int chunk = std::min(n - done, chunkLimit);
    const int writeStart = mWritePos + 1 < length ? mWritePos + 1 : 0;
    const int readStart = RingPosition(lead, writeStart, length);
    CopyOut(mRing[0], readStart, out0 + done, chunk);
    CopyOut(mRing[1], passSecond ? writeStart : readStart, out1 + done, chunk);
    CopyIn(in0 + done, mRing[0], writeStart, chunk);
    CopyIn(in1 + done, mRing[1], writeStart, chunk);
    mWritePos = (writeStart + chunk - 1) % length;
    done += chunk;
  }
}

void BandRing::CopyOut(const float* slot, int pos, float* out, int n) const
{
  const int head = std::min(n, mLength - pos);
  std::copy_n(slot + pos, head, out);
  std::copy_n(slot, n - head, out + head);
}

void BandRing::CopyIn(const float* in, float* slot, int pos, int n) const
{
  const int head = std::min(n, mLength - pos);
  std::copy_n(in, head, slot + pos);
  std::copy_n(in + head, n - head, slot);
}
