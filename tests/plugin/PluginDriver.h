#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "Veltoran.h"

using Signal = std::vector<std::vector<double>>; // one vector of samples per channel
using StateBytes = std::vector<unsigned char>;    // parameter values as a host stores them

// Drives a Veltoran instance the way a format wrapper does: the initial delivery of every
// parameter, the set-up at a sample rate, parameter changes before a block, and blocks of a
// chosen size through the framework's buffer handling.
class PluginDriver
{
public:
  explicit PluginDriver(double sampleRate = 44100., int channels = 2, int maxBlockSize = 4096);

  Veltoran& Plug() { return *mPlug; }
  int Channels() const { return mChannels; }
  int Latency() const { return mPlug->GetLatency(); }
  // Frames processed since construction, by whichever thread processed them.
  long FramesDone() const { return mFramesDone.load(); }

  // A new rate, as a host's process set-up brings it.
  void SetUp(double sampleRate);
  // A plain value delivered as host automation before the next block.
  void SetParam(int paramIdx, double plainValue);
  double Param(int paramIdx) { return mPlug->GetParam(paramIdx)->Value(); }

  // The state a host saves, and its restore as a host's setState brings it: the position after
  // the values, or -1 when the state is refused.
  StateBytes SaveState();
  int RestoreState(const StateBytes& state);

  // One block through ProcessBuffers; in and out may be the same buffers.
  void Process(double* const* in, double* const* out, int nFrames);
  // One block of the frames start .. start + nFrames - 1 of in, into the same frames of out.
  void Process(Signal& in, Signal& out, int start, int nFrames);
  // A block of no frames, as a host's flush brings it: the plug-in takes the values in force.
  void Flush();
  // Renders a whole signal in blocks of blockSize frames.
  Signal Render(const Signal& input, int blockSize);

private:
  std::unique_ptr<Veltoran> mPlug;
  int mChannels;
  int mMaxBlockSize;
  std::atomic<long> mFramesDone{0};
};

// Noise whose samples are exactly representable in single precision, so that a path that
// only delays gives the input back bit for bit.
Signal MakeNoise(int channels, int frames, unsigned seed = 1);
Signal Silence(int channels, int frames);
