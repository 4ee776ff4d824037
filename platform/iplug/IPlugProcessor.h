#pragma once

#include <atomic>
#include <vector>

#include "Config.h"
#include "IPlugConstants.h"

namespace iplug
{

// One audio bus of a channel configuration.
struct IBusInfo
{
  ERoute mDirection = kInput;
  int mNChans = 0;
};

// One channel configuration of the channel I/O string, e.g. "2-2": a side with channels has
// one bus of that many channels, a side with 0 channels has none.
struct IOConfig
{
  // Channels of all buses of a side.
  int mNInputs = 0;
  int mNOutputs = 0;
  std::vector<IBusInfo> mBusInfo[2];

  int NChans(ERoute route) const { return route == kInput ? mNInputs : mNOutputs; }
  int NBuses(ERoute route) const { return static_cast<int>(mBusInfo[route].size()); }
  // nullptr for a bus that does not exist.
  const IBusInfo* GetBusInfo(ERoute route, int busIdx) const
  {
    return busIdx >= 0 && busIdx < NBuses(route) ? &mBusInfo[route][static_cast<size_t>(busIdx)]
                                                  : nullptr;
  }
};

// One audio channel as the host connects it: the connected flag first (set-up thread, read by
// the audio thread and the editor), then the buffer the host attached for the current block
// (audio thread; nullptr between blocks).
struct IChannelData
{
  std::atomic<bool> mConnected{false};
  sample* mData = nullptr;
};

// The audio side of the framework: sample rate and block size, the channel configurations,
// the host's channel connections, the latency, and the call of the plug-in's ProcessBlock
// with channel arrays in which every channel has a buffer.
//
// A format wrapper drives it like this:
//   set-up thread:  SetSampleRate, SetBlockSize, SetChannelConnections, then OnReset
//                   (or OnActivate); SetLatency is how the plug-in reports its latency;
//                   OnProcessingStopped when the host stops processing.
//   audio thread:   per block, AttachBuffers for each direction, then ProcessBuffers.
// The host must not make set-up calls while a block is processed.
//
// ProcessBuffers never allocates. An unconnected (or unattached) input channel reads zeros and
// an unconnected output channel writes scratch memory, both sized by SetBlockSize. A block
// larger than the block size set up is processed as consecutive calls of ProcessBlock of at
// most that size, each on the next frames of the same buffers, so the output is the same
// sample for sample as far as the plug-in's processing does not depend on block boundaries.
// A block of 0 frames (or fewer) still calls ProcessBlock once, with 0 frames.
//
// ProcessBlock must treat its input buffers as read-only.
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // The plug-in's processing (audio thread): inputs and outputs hold MaxNChannels(kInput) and
  // MaxNChannels(kOutput) buffers of nFrames samples. Default: copies each input channel to
  // the output channel of the same index and clears outputs without an input.
  virtual void ProcessBlock(sample** inputs, sample** outputs, int nFrames);
  // Set-up hooks (set-up thread); nothing here.
  virtual void OnReset() {}
  virtual void OnActivate(bool active) { (void)active; }
  // The host switched processing off (between blocks, on its set-up thread or on its audio
  // thread): the place to drop audio history. It must not allocate or set anything up.
  virtual void OnProcessingStopped() {}

  // The latency reported to the host, in samples. Format wrappers override SetLatency to tell
  // the host, calling this one to store it. Written on the set-up thread, read on any.
  virtual void SetLatency(int latency);
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const { return mBlockSize.load(std::memory_order_relaxed); }
  // Set-up thread. A rate that is not a positive finite number is refused (false) and the
  // previous rate stays.
  bool SetSampleRate(double sampleRate);
  // Set-up thread: sizes the scratch buffers (allocates). Clamped to 1..kMaxBlockSize.
  void SetBlockSize(int blockSize);

  // Parses a channel I/O string: tokens "inputs-outputs" separated by spaces; malformed tokens
  // are skipped. Replaces channelIO with the configurations in string order; the totals are
  // the most channels and buses of each direction that any one configuration has. Returns the
  // number of configurations.
  static int ParseChannelIOStr(const char* IOStr, std::vector<IOConfig>& channelIO,
                               int& totalNInChans, int& totalNOutChans, int& totalNInBuses,
                               int& totalNOutBuses);

  // The channel configurations of the configuration's channel I/O string.
  int NIOConfigs() const { return static_cast<int>(mIOConfigs.size()); }
  // The idx-th configuration; an empty one for an index out of range.
  IOConfig GetIOConfig(int idx) const;
  // The most channels that any configuration has in the direction.
  int MaxNChannels(ERoute route) const;
  // Whether some configuration has exactly nIn inputs and nOut outputs.
  bool LegalIO(int nIn, int nOut) const;

  // Marks channels chIdx..chIdx+n-1 of the direction connected or not; indices beyond
  // MaxNChannels are ignored. Set-up thread, or the audio thread before a block.
  void SetChannelConnections(ERoute route, int chIdx, int n, bool connected);
  bool IsChannelConnected(ERoute route, int chIdx) const;
  int NChannelsConnected(ERoute route) const;

  // Audio thread, before ProcessBuffers: hands the host's buffers of channels
  // chIdx..chIdx+n-1 (ppData[0..n-1]; a null ppData or entry means none). ProcessBuffers
  // forgets them when it returns, so attach before every block.
  void AttachBuffers(ERoute route, int chIdx, int n, sample** ppData);
  // Audio thread: calls ProcessBlock for nFrames frames (see the class comment). The first
  // argument only selects the sample type.
  void ProcessBuffers(sample, int nFrames);

  // The host's own bypass switch, kept for the format wrapper; ProcessBuffers does not read
  // it. Any thread.
  bool IsBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  void SetBypassed(bool bypassed) { mBypassed.store(bypassed, std::memory_order_relaxed); }

private:
  // Points the channel arrays handed to ProcessBlock at frame offset of each buffer.
  void PrepareChannelPointers(int offset);

  std::vector<IOConfig> mIOConfigs;
  // Per direction: host connections and attached buffers (audio thread during a block).
  std::vector<IChannelData> mChannelData[2];
  // Per direction: the arrays of channel pointers handed to ProcessBlock.
  std::vector<sample*> mChannelPointers[2];
  // Per direction and channel: zeros for inputs, scratch for outputs, mBlockSize samples.
  std::vector<std::vector<sample>> mSpareBuffers[2];
  // Written on the set-up thread, read on any. The buffers that the block size sizes are never
  // resized while a block runs.
  std::atomic<double> mSampleRate{kDefaultSampleRate};
  std::atomic<int> mBlockSize{0};
  std::atomic<int> mLatency{0};
  std::atomic<bool> mBypassed{false};
};

} // namespace iplug
