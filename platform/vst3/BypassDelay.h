#pragma once

#include <vector>

#include "IPlugConstants.h"

namespace iplug
{

// The host's bypass path: each channel's input delayed by the plug-in's latency, so that
// switching the host bypass on keeps the output aligned with what the plug-in plays.
//
// Threads: Resize (it allocates) and Clear on the set-up thread, Write and Read on the audio
// thread; never two at once.
//
//   delay.Resize(2, latency + maxBlock);
//   delay.Write(inputs, 2, n);            // before the plug-in overwrites in-place buffers
//   plug.ProcessBlock(inputs, outputs, n);
//   if (bypassed) delay.Read(outputs, 2, n, latency);
class BypassDelay
{
public:
  // nChannels rings of capacity frames each, silent. Capacity must cover the delay plus the
  // largest block.
  void Resize(int nChannels, int capacity);
  // Silence in every ring.
  void Clear();
  // Appends a block of nFrames to each ring; a missing channel (index nInputs or above, or a
  // null buffer) is silence.
  void Write(const sample* const* inputs, int nInputs, int nFrames);
  // Overwrites the outputs with the block just written, as it was delay frames earlier. A
  // delay longer than the rings hold (a latency that grew without a new set-up) is cut to it.
  // Null outputs are skipped.
  void Read(sample* const* outputs, int nOutputs, int nFrames, int delay) const;

private:
  sample* Ring(int channel);
  const sample* Ring(int channel) const;

  // mChannels rings of mCapacity samples, one after the other.
  std::vector<sample> mRings;
  int mChannels = 0;
  int mCapacity = 0;
  // Where the next block goes.
  int mWritePos = 0;
};

} // namespace iplug
