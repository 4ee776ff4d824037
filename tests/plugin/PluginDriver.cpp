/*
 * Drives a Veltoran instance the way a format wrapper would. Construction delivers every parameter
 * through OnParamReset and connects the chosen channel count in both directions, then SetUp sets
 * the rate and maximum block size and calls OnReset. Every block attaches fresh input and output
 * pointers before ProcessBuffers, and an atomic counter adds the block's frames so another thread
 * can read the progress. Render and the ranged Process cut a Signal into such blocks. State goes
 * through parameter serialization only, with no preset selection.
 */
#include "PluginDriver.h"

#include <algorithm>
#include <random>

PluginDriver::PluginDriver(double sampleRate, int channels, int maxBlockSize)
: mPlug(std::make_unique<Veltoran>(iplug::InstanceInfo{}))
, mChannels(channels)
, mMaxBlockSize(maxBlockSize)
{
  mPlug->OnParamReset(iplug::kReset);
  mPlug->SetChannelConnections(iplug::kInput, 0, channels, true);
  mPlug->SetChannelConnections(iplug::kOutput, 0, channels, true);
  SetUp(sampleRate);
}

void PluginDriver::SetUp(double sampleRate)
{
  mPlug->SetSampleRate(sampleRate);
  mPlug->SetBlockSize(mMaxBlockSize);
  mPlug->OnReset();
}

void PluginDriver::SetParam(int paramIdx, double plainValue)
{
  mPlug->GetParam(paramIdx)->Set(plainValue);
  // The value is set first so that the change hook, called with kHost as the source, reads the new
  // value.
  mPlug->OnParamChange(paramIdx, iplug::kHost);
}

StateBytes PluginDriver::SaveState()
{
  iplug::IByteChunk chunk;
  mPlug->SerializeParams(chunk);
  return {chunk.GetData(), chunk.GetData() + chunk.Size()};
}

int PluginDriver::RestoreState(const StateBytes& state)
{
  iplug::IByteChunk chunk;
  // The bytes are copied into a fresh chunk and read from position 0.
  chunk.PutBytes(state.data(), static_cast<int>(state.size()));
  return mPlug->UnserializeParams(chunk, 0);
}

void PluginDriver::Process(double* const* in, double* const* out, int nFrames)
{
  // Only the first two channels are passed; with one channel the second pointer is null.
  double* inputs[2] = {in[0], mChannels > 1 ? in[1] : nullptr};
  double* outputs[2] = {out[0], mChannels > 1 ? out[1] : nullptr};
  mPlug->AttachBuffers(iplug::kInput, 0, mChannels, inputs);
  mPlug->AttachBuffers(iplug::kOutput, 0, mChannels, outputs);
  mPlug->ProcessBuffers(0., nFrames);
  // Negative frame counts add nothing.
  mFramesDone.fetch_add(std::max(nFrames, 0));
}

void PluginDriver::Process(Signal& in, Signal& out, int start, int nFrames)
{
  double* ins[2] = {in[0].data() + start, mChannels > 1 ? in[1].data() + start : nullptr};
  double* outs[2] = {out[0].data() + start, mChannels > 1 ? out[1].data() + start : nullptr};
  Process(ins, outs, nFrames);
}

void PluginDriver::Flush()
{
  double* none[2] = {nullptr, nullptr};
  Process(none, none, 0);
}

Signal PluginDriver::Render(const Signal& input, int blockSize)
{
  // Channel 0's length sets the frame count, and the last block holds whatever remains: 1000
  // frames in blocks of 256 end with a block of 232.
  const int frames = static_cast<int>(input[0].size());
  Signal in = input;
  Signal out(mChannels, std::vector<double>(frames));
  for (int start = 0; start < frames; start += blockSize)
    Process(in, out, start, std::min(blockSize, frames - start));
  return out;
}

Signal MakeNoise(int channels, int frames, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
  Signal s(channels, std::vector<double>(frames));
  for (auto& channel : s)
    for (double& x : channel)
      x = dist(rng);
  return s;
}

Signal Silence(int channels, int frames)
{
  return Signal(channels, std::vector<double>(frames, 0.));
}
