/*
 * Parses the channel I/O string into configurations and sizes per-channel connection, pointer and
 * scratch storage from the widest one. It then runs the plug-in's ProcessBlock over the host's
 * buffers. AttachBuffers records the buffers for one block. ProcessBuffers splits that block into
 * chunks no longer than the block size, and for each chunk PrepareChannelPointers points every
 * channel at its host buffer at that offset, or at scratch. SetBlockSize resizes the scratch, so
 * it must not overlap ProcessBuffers.
 */
#include "IPlugProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace iplug
{

namespace
{
// One past the last channel of chIdx..chIdx+n-1 that exists among nChannels.
int ChannelRangeEnd(int chIdx, int n, size_t nChannels)
{
  // The sum is done in long long, so chIdx plus n cannot overflow int, and a negative n counts as
  // 0. Example: chIdx 2 and n 4 with 4 channels gives min(6, 4) = 4.
  const long long end = static_cast<long long>(chIdx) + std::max(n, 0);
  return static_cast<int>(std::min(end, static_cast<long long>(nChannels)));
}
} // namespace

IPlugProcessor::IPlugProcessor(const Config& config) : mLatency(config.mLatency)
{
  int totalNInChans = 0;
  int totalNOutChans = 0;
  int totalNInBuses = 0;
  int totalNOutBuses = 0;
  ParseChannelIOStr(config.mChannelIOStr.c_str(), mIOConfigs, totalNInChans, totalNOutChans,
                    totalNInBuses, totalNOutBuses);
  for (const ERoute route : {kInput, kOutput})
  {
    const size_t n = static_cast<size_t>(MaxNChannels(route));
    // The vector is built new and moved in rather than resized, because IChannelData holds an
    // atomic and so its elements cannot be moved or copied one by one.
    mChannelData[route] = std::vector<IChannelData>(n);
    mChannelPointers[route].resize(n, nullptr);
    mSpareBuffers[route].resize(n);
  }
  SetBlockSize(kDefaultBlockSize);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::ProcessBlock(sample** inputs, sample** outputs, int nFrames)
{
  if (nFrames <= 0)
    return;
  const size_t nIn = mChannelData[kInput].size();
  const size_t nOut = mChannelData[kOutput].size();
  const size_t bytes = sizeof(sample) * static_cast<size_t>(nFrames);
  for (size_t ch = 0; ch < nOut; ++ch)
  {
    // Outputs beyond the input count are cleared. memmove tolerates overlapping buffers, and a
    // channel processed in place is left as it is.
    if (ch >= nIn)
      std::memset(outputs[ch], 0, bytes);
    else if (outputs[ch] != inputs[ch])
      std::memmove(outputs[ch], inputs[ch], bytes);
  }
}

void IPlugProcessor::SetLatency(int latency)
{
  mLatency.store(std::max(latency, 0), std::memory_order_relaxed);
}

bool IPlugProcessor::SetSampleRate(double sampleRate)
{
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0)
    return false;
  mSampleRate.store(sampleRate, std::memory_order_relaxed);
  return true;
}

void IPlugProcessor::SetBlockSize(int blockSize)
{
  // Example: 0 becomes 1 and 100000 becomes kMaxBlockSize, so every chunk of ProcessBuffers fits
  // in a scratch buffer.
  const int size = std::clamp(blockSize, 1, kMaxBlockSize);
  mBlockSize.store(size, std::memory_order_relaxed);
  for (const ERoute route : {kInput, kOutput})
  {
    for (std::vector<sample>& buffer : mSpareBuffers[route])
      buffer.assign(static_cast<size_t>(size), 0.0);
  }
}

int IPlugProcessor::ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIO,
                                      int& totalNInChans, int& totalNOutChans,
                                      int& totalNInBuses, int& totalNOutBuses)
{
  channelIO.clear();
  totalNInChans = totalNOutChans = totalNInBuses = totalNOutBuses = 0;
  std::istringstream tokens(IOStr ? IOStr : "");
  std::string token;
  while (tokens >> token)
  {
    int nIn = 0;
    int nOut = 0;
    char tail = 0;
    // sscanf returns 2 only when the token ends right after the second number. "2-2" is taken,
    // while "2-2x" (3 fields) and "stereo" (0 fields) are skipped, as are negative counts.
    if (std::sscanf(token.c_str(), "%d-%d%c", &nIn, &nOut, &tail) != 2 || nIn < 0 || nOut < 0)
      continue;
    IOConfig config;
    config.mNInputs = nIn;
    config.mNOutputs = nOut;
    for (const ERoute route : {kInput, kOutput})
    {
      // A side with 0 channels gets no bus, so "0-2" has no input bus and one output bus of 2
      // channels.
      if (config.NChans(route) > 0)
        config.mBusInfo[route].push_back({route, config.NChans(route)});
    }
    totalNInChans = std::max(totalNInChans, nIn);
    totalNOutChans = std::max(totalNOutChans, nOut);
    totalNInBuses = std::max(totalNInBuses, config.NBuses(kInput));
    totalNOutBuses = std::max(totalNOutBuses, config.NBuses(kOutput));
    channelIO.push_back(std::move(config));
  }
  return static_cast<int>(channelIO.size());
}

IOConfig IPlugProcessor::GetIOConfig(int idx) const
{
  return idx >= 0 && idx < NIOConfigs() ? mIOConfigs[static_cast<size_t>(idx)] : IOConfig{};
}

int IPlugProcessor::MaxNChannels(ERoute route) const
{
  int most = 0;
  for (const IOConfig& config : mIOConfigs)
    most = std::max(most, config.NChans(route));
  return most;
}

bool IPlugProcessor::LegalIO(int nIn, int nOut) const
{
  return std::any_of(mIOConfigs.begin(), mIOConfigs.end(), [&](const IOConfig& config) {
    return config.mNInputs == nIn && config.mNOutputs == nOut;
  });
}

void IPlugProcessor::SetChannelConnections(ERoute route, int chIdx, int n, bool connected)
{
  std::vector<IChannelData>& channels = mChannelData[route];
  const int end = ChannelRangeEnd(chIdx, n, channels.size());
  // Starting at max(chIdx, 0) drops negative indices, so chIdx -1 with n 3 marks channels 0 and 1.
  for (int ch = std::max(chIdx, 0); ch < end; ++ch)
    channels[static_cast<size_t>(ch)].mConnected.store(connected, std::memory_order_relaxed);
}

bool IPlugProcessor::IsChannelConnected(ERoute route, int chIdx) const
{
  const std::vector<IChannelData>& channels = mChannelData[route];
  return chIdx >= 0 && chIdx < static_cast<int>(channels.size()) &&
         channels[static_cast<size_t>(chIdx)].mConnected.load(std::memory_order_relaxed);
}

int IPlugProcessor::NChannelsConnected(ERoute route) const
{
  const std::vector<IChannelData>& channels = mChannelData[route];
  return static_cast<int>(std::count_if(channels.begin(), channels.end(),
                                        [](const IChannelData& ch) {
                                          return ch.mConnected.load(std::memory_order_relaxed);
                                        }));
}

void IPlugProcessor::AttachBuffers(ERoute route, int chIdx, int n, sample** ppData)
{
  std::vector<IChannelData>& channels = mChannelData[route];
  const int end = ChannelRangeEnd(chIdx, n, channels.size());
  // ppData is indexed relative to chIdx, so entry 0 belongs to channel chIdx even when the clipped
  // range starts later.
  for (int ch = std::max(chIdx, 0); ch < end; ++ch)
    channels[static_cast<size_t>(ch)].mData = ppData ? ppData[ch - chIdx] : nullptr;
}

void IPlugProcessor::PrepareChannelPointers(int offset)
{
  for (const ERoute route : {kInput, kOutput})
  {
    const std::vector<IChannelData>& channels = mChannelData[route];
    for (size_t ch = 0; ch < channels.size(); ++ch)
    {
      const IChannelData& channel = channels[ch];
      const bool connected = channel.mConnected.load(std::memory_order_relaxed);
      // The scratch buffer takes no offset: each chunk is at most the block size, which is the
      // scratch buffer's length.
      mChannelPointers[route][ch] =
        connected && channel.mData ? channel.mData + offset : mSpareBuffers[route][ch].data();
    }
  }
}

void IPlugProcessor::ProcessBuffers(sample, int nFrames)
{
  sample** inputs = mChannelPointers[kInput].data();
  sample** outputs = mChannelPointers[kOutput].data();
  // A call of 0 frames still hands ProcessBlock valid arrays; the loop below then runs no chunk.
  if (nFrames <= 0)
  {
    PrepareChannelPointers(0);
    ProcessBlock(inputs, outputs, 0);
  }
  const int blockSize = GetBlockSize();
  // Example: 2500 frames with a block size of 1024 run chunks of 1024, 1024 and 452 at offsets 0,
  // 1024 and 2048.
  for (int done = 0; done < nFrames;)
  {
    const int chunk = std::min(blockSize, nFrames - done);
    PrepareChannelPointers(done);
    ProcessBlock(inputs, outputs, chunk);
    done += chunk;
  }
  // The host's buffers are forgotten here, so a later block without AttachBuffers falls back to
  // scratch rather than stale pointers.
  for (const ERoute route : {kInput, kOutput})
  {
    for (IChannelData& channel : mChannelData[route])
      channel.mData = nullptr;
  }
}

} // namespace iplug
