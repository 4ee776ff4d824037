/*
 * Keeps one fixed-size ring per channel, stored back to back in one vector, so that the audio
 * thread can delay the bypass signal without allocating. Resize sets the layout and silences it.
 * Write appends each block at the write position shared by all channels, wrapping at most once.
 * Read copies out the block that ended at that position, shifted back by the delay, so it must
 * follow the Write of the same block. Both cut the block to the capacity, and with no capacity
 * they return at once.
 */
#include "BypassDelay.h"

#include <algorithm>
#include <cstddef>

namespace iplug
{

sample* BypassDelay::Ring(int channel)
{
  return mRings.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(mCapacity);
}

const sample* BypassDelay::Ring(int channel) const
{
  return mRings.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(mCapacity);
}

void BypassDelay::Resize(int nChannels, int capacity)
{
  mChannels = std::max(nChannels, 0);
  mCapacity = std::max(capacity, 0);
  mRings.assign(static_cast<size_t>(mChannels) * static_cast<size_t>(mCapacity), 0.0);
  mWritePos = 0;
}

void BypassDelay::Clear()
{
  std::fill(mRings.begin(), mRings.end(), 0.0);
  mWritePos = 0;
}

void BypassDelay::Write(const sample* const* inputs, int nInputs, int nFrames)
{
  nFrames = std::min(nFrames, mCapacity);
  if (nFrames <= 0)
    return;
  // The block lands in at most two runs: up to the ring's end, then from its start.
  const int firstRun = std::min(nFrames, mCapacity - mWritePos);
  for (int ch = 0; ch < mChannels; ++ch)
  {
    sample* pRing = Ring(ch);
    const sample* pIn = ch < nInputs ? inputs[ch] : nullptr;
    if (pIn)
    {
      std::copy_n(pIn, firstRun, pRing + mWritePos);
      std::copy_n(pIn + firstRun, nFrames - firstRun, pRing);
    }
    else
    {
      std::fill_n(pRing + mWritePos, firstRun, 0.0);
      std::fill_n(pRing, nFrames - firstRun, 0.0);
    }
  }
  // nFrames is positive here, so mCapacity is too and the modulo cannot divide by zero.
  mWritePos = (mWritePos + nFrames) % mCapacity;
}

void BypassDelay::Read(sample* const* outputs, int nOutputs, int nFrames, int delay) const
{
  nFrames = std::min(nFrames, mCapacity);
  if (nFrames <= 0)
    return;
  // Keeps the oldest frame read inside the ring: with capacity 8 and 4 frames the delay is at most
  // 4.
  delay = std::clamp(delay, 0, mCapacity - nFrames);
  // The block just written starts nFrames before the write position.
  int start = mWritePos - nFrames - delay;
  // nFrames plus delay is at most mCapacity, so this loop runs at most once: capacity 8, position
  // 2, 4 frames and delay 3 give -5, then 3.
  while (start < 0)
    start += mCapacity;
  for (int ch = 0; ch < std::min(nOutputs, mChannels); ++ch)
  {
    sample* pOut = outputs[ch];
    if (!pOut)
      continue;
    const sample* pRing = Ring(ch);
    const int firstRun = std::min(nFrames, mCapacity - start);
    std::copy_n(pRing + start, firstRun, pOut);
    std::copy_n(pRing, nFrames - firstRun, pOut + firstRun);
  }
}

} // namespace iplug
