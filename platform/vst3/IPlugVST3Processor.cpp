// IPlugVST3: the processor side: buses and arrangements, process set-up and activation, and
// the blocks with their parameter changes and the host bypass.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "IPlugVST3.h"
#include "ScopedThreadMark.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;

namespace iplug
{

namespace
{

// An index that no IO config can have; it marks "nothing chosen yet".
constexpr int kNoArrangement = -1;

// The speaker arrangement offered for a bus of nChannels, or kEmpty when none is.
Vst::SpeakerArrangement ArrangementOf(int nChannels)
{
  switch (nChannels)
  {
  case 1:
    return Vst::SpeakerArr::kMono;
  case 2:
    return Vst::SpeakerArr::kStereo;
  default:
    return Vst::SpeakerArr::kEmpty;
  }
}

// The silence flags of a bus whose channels are all silent: one bit per channel.
uint64 AllChannelsSilent(int32 nChannels)
{
  if (nChannels <= 0)
    return 0;
  // For example, 2 channels give binary 11, which is 3. At 64 channels or more, every bit is set,
  // because shifting a 64-bit value by 64 is undefined.
  return nChannels >= 64 ? ~uint64{0} : (uint64{1} << nChannels) - 1;
}

bool IsAudioBus(Vst::MediaType type, Vst::BusDirection dir, int32 index)
{
  // The processor has one main audio bus each way, always at index 0. Event buses and other
  // indices are rejected.
  return type == Vst::kAudio && (dir == Vst::kInput || dir == Vst::kOutput) && index == 0;
}

// Runs a set-up step of the plug-in and tells whether it completed. Set-up allocates and plans
// FFTs, either of which may throw; an exception must not unwind into the host.
template <typename Step>
bool Completes(Step&& step) noexcept
{
  try
  {
    step();
    return true;
  }
  catch (...)
  {
    return false;
  }
}

} // namespace

// ---- IComponent: buses and activation ----

tresult IPlugVST3::getControllerClassId(TUID classId)
{
  (void)classId;
  // This same object also answers the edit controller calls, so it names no separate controller
  // class.
  return kResultFalse;
}

tresult IPlugVST3::setIoMode(Vst::IoMode mode)
{
  (void)mode;
  return kNotImplemented;
}

int32 IPlugVST3::getBusCount(Vst::MediaType type, Vst::BusDirection dir)
{
  return IsAudioBus(type, dir, 0) ? 1 : 0;
}

tresult IPlugVST3::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                              Vst::BusInfo& bus)
{
  if (!IsAudioBus(type, dir, index))
    return kInvalidArgument;
  std::memset(&bus, 0, sizeof(bus));
  bus.mediaType = type;
  bus.direction = dir;
  // The channel count is taken from the current arrangement, not from the largest IO config.
  bus.channelCount = NArrangedChannels(static_cast<ERoute>(dir));
  ConvertUtf8ToUtf16(dir == Vst::kInput ? "Input" : "Output", bus.name, 128);
  bus.busType = Vst::kMain;
  bus.flags = Vst::BusInfo::kDefaultActive;
  return kResultTrue;
}

tresult IPlugVST3::getRoutingInfo(Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo)
{
  (void)inInfo;
  (void)outInfo;
  return kNotImplemented;
}

tresult IPlugVST3::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                               TBool state)
{
  if (!IsAudioBus(type, dir, index))
    return kInvalidArgument;
  // The bus's state is indexed by the host's direction, as getBusInfo does with its cast to
  // ERoute. The channel connections are then rebuilt to match.
  mBusActive[dir].store(state != 0, std::memory_order_relaxed);
  UpdateChannelConnections();
  return kResultTrue;
}

// A set-up step that failed leaves the signal path half sized: no block runs through it until
// a process set-up succeeds.
tresult IPlugVST3::setActive(TBool state)
{
  // The bypass delay is resized only when activating. A failure clears mSetUp, so process()
  // outputs silence.
  const bool done = Completes([&] {
    OnActivate(state != 0);
    if (state)
      ResizeBypassDelay();
  });
  if (!done)
    mSetUp.store(false);
  return done ? kResultOk : kResultFalse;
}

// ---- IAudioProcessor: arrangements and set-up ----

int IPlugVST3::NArrangedChannels(ERoute route) const
{
  return Vst::SpeakerArr::getChannelCount(mArrangement[route].load(std::memory_order_relaxed));
}

void IPlugVST3::SelectArrangement(int nIn, int nOut)
{
  // Outputs weigh more: the host hears them.
  int best = kNoArrangement;
  int bestDistance = INT_MAX;
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig config = GetIOConfig(i);
    if (ArrangementOf(config.mNInputs) == Vst::SpeakerArr::kEmpty ||
        ArrangementOf(config.mNOutputs) == Vst::SpeakerArr::kEmpty)
      continue;
    // Among configs with mono or stereo on both sides, the nearest one wins. Ties keep the earlier
    // config because the comparison is strict. For example, a request of 1 in and 2 out against
    // configs 1→1 and 2→2 gives distances 0 + 2·1 = 2 and 1 + 0 = 1, so 2→2 is chosen.
    const int distance = std::abs(config.mNInputs - nIn) + 2 * std::abs(config.mNOutputs - nOut);
    if (distance < bestDistance)
    {
      best = i;
      bestDistance = distance;
    }
  }
  // If no config qualifies, the previous arrangements stay in place.
  if (best == kNoArrangement)
    return;
  const IOConfig config = GetIOConfig(best);
  mArrangement[kInput].store(ArrangementOf(config.mNInputs), std::memory_order_relaxed);
  mArrangement[kOutput].store(ArrangementOf(config.mNOutputs), std::memory_order_relaxed);
}

void IPlugVST3::UpdateChannelConnections()
{
  for (const ERoute route : {kInput, kOutput})
  {
    // All channels up to the maximum are disconnected first. Then only the arranged count is
    // reconnected, and only on an active bus.
    SetChannelConnections(route, 0, MaxNChannels(route), false);
    if (mBusActive[route].load(std::memory_order_relaxed))
      SetChannelConnections(route, 0, NArrangedChannels(route), true);
  }
}

tresult IPlugVST3::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                      Vst::SpeakerArrangement* outputs, int32 numOuts)
{
  if (!inputs || !outputs || numIns != 1 || numOuts != 1)
    return kResultFalse;
  const int nIn = Vst::SpeakerArr::getChannelCount(inputs[0]);
  const int nOut = Vst::SpeakerArr::getChannelCount(outputs[0]);
  const bool supported = inputs[0] == ArrangementOf(nIn) && outputs[0] == ArrangementOf(nOut) &&
                         LegalIO(nIn, nOut);
  // The nearest arrangement is taken even when the request is refused. A host that gets
  // kResultFalse then reads back what was chosen through getBusArrangement.
  SelectArrangement(nIn, nOut);
  UpdateChannelConnections();
  return supported ? kResultTrue : kResultFalse;
}

tresult IPlugVST3::getBusArrangement(Vst::BusDirection dir, int32 index,
                                     Vst::SpeakerArrangement& arrangement)
{
  if (!IsAudioBus(Vst::kAudio, dir, index))
    return kInvalidArgument;
  arrangement = mArrangement[dir].load(std::memory_order_relaxed);
  return kResultTrue;
}

tresult IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == Vst::kSample32 || symbolicSampleSize == Vst::kSample64
           ? kResultTrue
           : kResultFalse;
}

uint32 IPlugVST3::getLatencySamples() { return static_cast<uint32>(GetLatency()); }

tresult IPlugVST3::setupProcessing(Vst::ProcessSetup& setup)
{
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
    return kResultFalse;
  if (!SetSampleRate(setup.sampleRate))
    return kResultFalse;
  const bool done = Completes([&] {
    // A block of at least one frame keeps ProcessAudio's chunk loop advancing. The block size must
    // also be set before mConvertBuffer is sized, because ConvertBuffer steps through it one block
    // per channel.
    SetBlockSize(std::max(setup.maxSamplesPerBlock, 1));
    UpdateChannelConnections();
    const size_t channels = static_cast<size_t>(MaxNChannels(kInput) + MaxNChannels(kOutput));
    // One block for every input channel, followed by one block for every output channel.
    mConvertBuffer.assign(channels * static_cast<size_t>(GetBlockSize()), 0.0);
    OnReset();
    ResizeBypassDelay();
  });
  // mSetUp records whether the whole set-up completed. process() checks it before touching the
  // buffers.
  mSetUp.store(done);
  return done ? kResultOk : kResultFalse;
}

// Some hosts call this on their audio thread: stopping drops the audio history and sets up
// nothing.
tresult IPlugVST3::setProcessing(TBool state)
{
  if (!state)
  {
    OnProcessingStopped();
    mBypassDelay.Clear();
  }
  return kResultOk;
}

uint32 IPlugVST3::getTailSamples() { return Vst::kNoTail; }

void IPlugVST3::ResizeBypassDelay()
{
  // The delay holds the latency plus one block, so a whole block can be read back GetLatency()
  // frames late. For example, a latency of 64 and a block of 512 give 576 frames.
  mBypassDelay.Resize(std::max(MaxNChannels(kInput), MaxNChannels(kOutput)),
                      GetLatency() + GetBlockSize());
}

// ---- IAudioProcessor: blocks ----

tresult IPlugVST3::process(Vst::ProcessData& data)
{
  const ScopedThreadMark scope(mProcessingThread);
  // mOutputChanges points at the host's output queue only while this call runs, and is cleared
  // before returning.
  mOutputChanges = data.outputParameterChanges;
  // Parameter changes are applied even when the block has no samples or an unsupported sample
  // size, because hosts flush parameters that way.
  ApplyParameterChanges(data.inputParameterChanges);

  tresult result = kResultOk;
  if (data.numSamples > 0 && data.numOutputs > 0 && data.outputs)
  {
    if (canProcessSampleSize(data.symbolicSampleSize) != kResultTrue)
      result = kInvalidArgument;
    else if (!mSetUp.load() || !mBusActive[kOutput].load(std::memory_order_relaxed))
      OutputSilence(data);
    else
    {
      ProcessAudio(data);
      // Processed output is never flagged silent.
      for (int32 bus = 0; bus < data.numOutputs; ++bus)
        data.outputs[bus].silenceFlags = 0;
    }
  }
  mOutputChanges = nullptr;
  return result;
}

void IPlugVST3::ApplyParameterChanges(Vst::IParameterChanges* changes)
{
  // The program parked by SelectProgramFromBlock is taken exactly once, before this block's own
  // changes.
  const int deferredProgram = mDeferredProgram.exchange(-1, std::memory_order_relaxed);
  if (deferredProgram >= 0)
    SelectProgramFromBlock(deferredProgram);
  if (!changes)
    return;
  const int32 nQueues = changes->getParameterCount();
  for (int32 q = 0; q < nQueues; ++q)
  {
    Vst::IParamValueQueue* pQueue = changes->getParameterData(q);
    if (!pQueue)
      continue;
    const int32 nPoints = pQueue->getPointCount();
    int32 offset = 0;
    Vst::ParamValue value = 0.0;
    // Only the last point of each queue is applied, together with its sample offset. For example,
    // points at 0, 128 and 511 leave the value of the point at 511, with offset 511.
    if (nPoints <= 0 || pQueue->getPoint(nPoints - 1, offset, value) != kResultTrue ||
        !std::isfinite(value))
      continue;

    const Vst::ParamID id = pQueue->getParameterId();
    if (id == kBypassParamId)
      SetBypassed(value >= 0.5);
    else if (id == kPresetParamId && HasPresetList())
      SelectProgramFromBlock(PresetFromNormalized(value));
    else if (id < static_cast<Vst::ParamID>(NParams()))
    {
      IParam* pParam = GetParam(static_cast<int>(id));
      pParam->Set(HostPlainValue(*pParam, value));
      OnParamChange(static_cast<int>(id), kHost, offset);
      // Hosts may send automation with the blocks alone: the editor learns of it here.
      HandEditorValueOver(static_cast<int>(id), pParam->GetNormalized());
    }
  }
}

sample* IPlugVST3::ConvertBuffer(ERoute route, int channel)
{
  const int first = route == kInput ? 0 : MaxNChannels(kInput);
  // Input channels come first, then output channels. With 2 inputs and a block of 512, output
  // channel 1 starts at (2 + 1)·512 = 1536.
  return mConvertBuffer.data() + static_cast<size_t>(first + channel) * GetBlockSize();
}

void IPlugVST3::ProcessAudio(Vst::ProcessData& data)
{
  const bool doubles = data.symbolicSampleSize == Vst::kSample64;
  // Channels that take part: the host's buffers, within the arrangement, on an active bus.
  auto usedChannels = [&](const Vst::AudioBusBuffers* pBus, ERoute route) {
    // In the SDK, channelBuffers32 and channelBuffers64 share a union, so this null check covers
    // both sample sizes.
    if (!pBus || !mBusActive[route].load(std::memory_order_relaxed) || !pBus->channelBuffers32)
      return 0;
    return std::clamp(std::min(pBus->numChannels, NArrangedChannels(route)), 0,
                      MaxNChannels(route));
  };
  const Vst::AudioBusBuffers* pIn = data.numInputs > 0 ? data.inputs : nullptr;
  const Vst::AudioBusBuffers& out = data.outputs[0];
  const int nIn = usedChannels(pIn, kInput);
  const int nOut = usedChannels(&out, kOutput);
  if (nOut == 0)
    return;
  sample** inputs = mChunkPointers[kInput].data();
  sample** outputs = mChunkPointers[kOutput].data();

  // The host's block is cut into chunks no longer than the set-up block size. For example, 1200
  // samples with a block of 512 run as chunks of 512, 512 and 176.
  for (int done = 0; done < data.numSamples;)
  {
    const int nFrames = std::min(GetBlockSize(), data.numSamples - done);
    for (int ch = 0; ch < nIn; ++ch)
    {
      if (doubles)
      {
        // Double-precision buffers are used in place, offset to the current chunk.
        sample* pHost = pIn->channelBuffers64[ch];
        inputs[ch] = pHost ? pHost + done : nullptr;
        continue;
      }
      const float* pHost = pIn->channelBuffers32[ch];
      sample* pConverted = ConvertBuffer(kInput, ch);
      for (int i = 0; i < nFrames; ++i)
        pConverted[i] = pHost ? pHost[done + i] : 0.0;
      inputs[ch] = pConverted;
    }
    for (int ch = 0; ch < nOut; ++ch)
    {
      if (doubles)
        outputs[ch] = out.channelBuffers64[ch] ? out.channelBuffers64[ch] + done : nullptr;
      else
        outputs[ch] = out.channelBuffers32[ch] ? ConvertBuffer(kOutput, ch) : nullptr;
    }

    // The input is taken before processing: in-place buffers are overwritten by it.
    mBypassDelay.Write(inputs, nIn, nFrames);
    AttachBuffers(kInput, 0, nIn, inputs);
    AttachBuffers(kOutput, 0, nOut, outputs);
    ProcessBuffers(sample{}, nFrames);
    // When bypassed, the plug-in's output is replaced by the input delayed by the reported
    // latency, so the bypassed signal stays aligned with the processed signal.
    if (IsBypassed())
      mBypassDelay.Read(outputs, nOut, nFrames, GetLatency());

    if (!doubles)
    {
      for (int ch = 0; ch < nOut; ++ch)
      {
        float* pHost = out.channelBuffers32[ch];
        if (!pHost)
          continue;
        const sample* pConverted = outputs[ch];
        for (int i = 0; i < nFrames; ++i)
          pHost[done + i] = static_cast<float>(pConverted[i]);
      }
    }
    done += nFrames;
  }
}

void IPlugVST3::OutputSilence(Vst::ProcessData& data)
{
  for (int32 bus = 0; bus < data.numOutputs; ++bus)
  {
    Vst::AudioBusBuffers& out = data.outputs[bus];
    // The silence flags are set even when the bus has no buffers to clear.
    out.silenceFlags = AllChannelsSilent(out.numChannels);
    // Through the union, this null check stands for both sample sizes.
    if (!out.channelBuffers32)
      continue;
    for (int32 ch = 0; ch < out.numChannels; ++ch)
    {
      if (data.symbolicSampleSize == Vst::kSample64)
      {
        if (out.channelBuffers64[ch])
          std::fill_n(out.channelBuffers64[ch], data.numSamples, 0.0);
      }
      else if (out.channelBuffers32[ch])
        std::fill_n(out.channelBuffers32[ch], data.numSamples, 0.f);
    }
  }
}

} // namespace iplug
