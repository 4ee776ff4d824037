#include "IPlugVST3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

using namespace Steinberg;

namespace iplug
{

namespace
{

// The instance whose process() runs on this thread, if any.
thread_local const IPlugVST3* tProcessingInstance = nullptr;

class ProcessScope
{
public:
  explicit ProcessScope(const IPlugVST3* pPlug) : mPrevious(tProcessingInstance)
  {
    tProcessingInstance = pPlug;
  }
  ~ProcessScope() { tProcessingInstance = mPrevious; }
  ProcessScope(const ProcessScope&) = delete;
  ProcessScope& operator=(const ProcessScope&) = delete;

private:
  const IPlugVST3* mPrevious;
};

// Hosts that keep normalised values in single precision round them to the nearest float:
// at most half a float unit (2^-25 near 1) away from the value they meant. A value this close
// to a step of the parameter is taken as that step.
constexpr double kSinglePrecisionTolerance = 4.0 / (1 << 24);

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

bool IsAudioBus(Vst::MediaType type, Vst::BusDirection dir, int32 index)
{
  return type == Vst::kAudio && (dir == Vst::kInput || dir == Vst::kOutput) && index == 0;
}

// UTF-8 into a String128: null-terminated, cut before a character that would not fit;
// malformed bytes become U+FFFD.
void CopyText(const char* utf8, Vst::String128 dest)
{
  constexpr int kMaxUnits = 127;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
  int n = 0;
  while (*p)
  {
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const unsigned char lead = *p++;
    const int length = lead < 0x80   ? 0
                       : lead < 0xC0 ? -1
                       : lead < 0xE0 ? 1
                       : lead < 0xF0 ? 2
                       : lead < 0xF8 ? 3
                                     : -1;
    char32_t code = 0xFFFD;
    if (length >= 0)
    {
      code = lead & (0x7F >> length);
      int tail = length;
      for (; tail > 0 && (*p & 0xC0) == 0x80; --tail, ++p)
        code = (code << 6) | (*p & 0x3F);
      if (tail > 0 || code < kSmallest[length] || code > 0x10FFFF ||
          (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    }
    const int units = code >= 0x10000 ? 2 : 1;
    if (n + units > kMaxUnits)
      break;
    if (units == 2)
    {
      dest[n++] = static_cast<char16>(0xD800 + ((code - 0x10000) >> 10));
      dest[n++] = static_cast<char16>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    else
      dest[n++] = static_cast<char16>(code);
  }
  dest[n] = 0;
}

// A String128 (or shorter, null-terminated) text from the host as UTF-8.
std::string ToUtf8(const Vst::TChar* text)
{
  std::string out;
  for (int i = 0; i < 128 && text[i]; ++i)
  {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < 128 && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code < 0xE000)
      code = 0xFFFD;
    const int tail = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLead[tail] | (code >> (6 * tail)));
    for (int shift = 6 * (tail - 1); shift >= 0; shift -= 6)
      out += static_cast<char>(0x80 | ((code >> shift) & 0x3F));
  }
  return out;
}

// The plain value of a normalised value from the host, on the parameter's step when the
// host's single-precision rounding is all that moved it off the step.
double HostPlainValue(const IParam& param, double normalized)
{
  const double clamped = std::clamp(normalized, 0.0, 1.0);
  const double plain = param.FromNormalized(clamped);
  const double step = param.GetStep();
  const double onStep = param.Constrain(std::round(plain / step) * step);
  if (std::fabs(param.ToNormalized(onStep) - clamped) <= kSinglePrecisionTolerance)
    return onStep;
  return plain;
}

// Reads until numBytes have arrived or the stream has no more; returns the bytes read.
int32 ReadFully(IBStream* stream, uint8* dest, int32 numBytes)
{
  int32 total = 0;
  while (total < numBytes)
  {
    int32 read = 0;
    if (stream->read(dest + total, numBytes - total, &read) != kResultOk || read <= 0)
      break;
    total += std::min(read, numBytes - total);
  }
  return total;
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

bool WriteFully(IBStream* stream, const void* data, int32 numBytes)
{
  int32 written = 0;
  return stream->write(const_cast<void*>(data), numBytes, &written) == kResultOk &&
         written == numBytes;
}

} // namespace

// The idle tick from the host's run loop. The run loop holds its own reference, so the
// object may outlive the plug-in: the plug-in detaches itself first (user-interface thread).
class IPlugVST3::IdleTimer final : public Linux::ITimerHandler
{
public:
  explicit IdleTimer(IPlugVST3* pPlug) : mPlug(pPlug) {}

  void Detach() { mPlug = nullptr; }

  tresult queryInterface(const TUID iid, void** obj) override
  {
    if (!obj)
      return kInvalidArgument;
    if (UidEqual(iid, FUnknown::iid) || UidEqual(iid, Linux::ITimerHandler::iid))
    {
      addRef();
      *obj = static_cast<Linux::ITimerHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return ++mRefCount; }
  uint32 release() override
  {
    const uint32 count = --mRefCount;
    if (count == 0)
      delete this;
    return count;
  }

  void onTimer() override
  {
    if (mPlug)
      mPlug->OnIdleTimer();
  }

private:
  ~IdleTimer() = default;

  std::atomic<uint32> mRefCount{1};
  IPlugVST3* mPlug;
};

IPlugVST3::IPlugVST3(const InstanceInfo& info, const Config& config)
  : IPlugAPIBase(config)
  , IPlugProcessor(config)
  , mEditOpen(static_cast<size_t>(NParams()), 0)
{
  (void)info;
  for (const ERoute route : {kInput, kOutput})
    mChunkPointers[route].resize(static_cast<size_t>(MaxNChannels(route)), nullptr);
  SelectArrangement(2, 2);
}

IPlugVST3::~IPlugVST3() { ReleaseHostObjects(); }

// ---- Reports from the framework ----

void IPlugVST3::SetLatency(int latency)
{
  IPlugProcessor::SetLatency(latency);
  RequestRestart(Vst::kLatencyChanged);
}

void IPlugVST3::BeginInformHostOfParamChange(int idx)
{
  if (tProcessingInstance == this || !GetParam(idx))
    return;
  mEditOpen[static_cast<size_t>(idx)] = 1;
  if (mComponentHandler)
    mComponentHandler->beginEdit(static_cast<Vst::ParamID>(idx));
}

void IPlugVST3::InformHostOfParamChange(int idx, double normalizedValue)
{
  if (!GetParam(idx))
    return;
  const Vst::ParamID id = static_cast<Vst::ParamID>(idx);
  if (tProcessingInstance == this)
  {
    // The component handler belongs to the user-interface thread: hand the value back with
    // the block instead.
    int32 queueIdx = 0;
    Vst::IParamValueQueue* pQueue =
      mOutputChanges ? mOutputChanges->addParameterData(id, queueIdx) : nullptr;
    int32 pointIdx = 0;
    if (pQueue)
      pQueue->addPoint(0, normalizedValue, pointIdx);
    return;
  }
  if (!mComponentHandler)
    return;
  // Hosts record an edit between beginEdit and endEdit; a change outside an editor gesture
  // (a solo the plug-in releases) gets a gesture of its own.
  const bool ownGesture = !mEditOpen[static_cast<size_t>(idx)];
  if (ownGesture)
    mComponentHandler->beginEdit(id);
  mComponentHandler->performEdit(id, normalizedValue);
  if (ownGesture)
    mComponentHandler->endEdit(id);
}

void IPlugVST3::EndInformHostOfParamChange(int idx)
{
  if (tProcessingInstance == this || !GetParam(idx))
    return;
  mEditOpen[static_cast<size_t>(idx)] = 0;
  if (mComponentHandler)
    mComponentHandler->endEdit(static_cast<Vst::ParamID>(idx));
}

void IPlugVST3::RequestRestart(int32 flags)
{
  if (tProcessingInstance == this)
    mPendingRestartFlags.fetch_or(flags, std::memory_order_relaxed);
  else if (mComponentHandler)
    mComponentHandler->restartComponent(flags);
}

void IPlugVST3::OnIdleTimer()
{
  const int32 flags = mPendingRestartFlags.exchange(0, std::memory_order_relaxed);
  if (flags != 0 && mComponentHandler)
    mComponentHandler->restartComponent(flags);
  OnTimer();
}

// ---- FUnknown ----

tresult IPlugVST3::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  void* pInterface = nullptr;
  if (UidEqual(iid, FUnknown::iid) || UidEqual(iid, Steinberg::IPluginBase::iid) ||
      UidEqual(iid, Vst::IComponent::iid))
    pInterface = static_cast<Vst::IComponent*>(this);
  else if (UidEqual(iid, Vst::IAudioProcessor::iid))
    pInterface = static_cast<Vst::IAudioProcessor*>(this);
  else if (UidEqual(iid, Vst::IEditController::iid))
    pInterface = static_cast<Vst::IEditController*>(this);
  else if (UidEqual(iid, Vst::IProcessContextRequirements::iid))
    pInterface = static_cast<Vst::IProcessContextRequirements*>(this);
  else if (UidEqual(iid, Vst::IUnitInfo::iid))
    pInterface = static_cast<Vst::IUnitInfo*>(this);

  *obj = pInterface;
  if (!pInterface)
    return kNoInterface;
  addRef();
  return kResultOk;
}

uint32 IPlugVST3::addRef() { return ++mRefCount; }

uint32 IPlugVST3::release()
{
  const uint32 count = --mRefCount;
  if (count == 0)
    delete this;
  return count;
}

// ---- IPluginBase ----

tresult IPlugVST3::initialize(FUnknown* context)
{
  if (mInitialized)
    return kResultOk;
  mInitialized = true;

  if (context)
  {
    void* pQueried = nullptr;
    if (context->queryInterface(Vst::IHostApplication::iid, &pQueried) == kResultOk)
      mHostApplication = static_cast<Vst::IHostApplication*>(pQueried);
    if (context->queryInterface(Linux::IRunLoop::iid, &pQueried) == kResultOk)
      mRunLoop = static_cast<Linux::IRunLoop*>(pQueried);
  }
  if (mRunLoop)
  {
    mIdleTimer = new IdleTimer(this);
    if (mRunLoop->registerTimer(mIdleTimer, kIdleTimerPeriodMs) != kResultTrue)
    {
      mIdleTimer->release();
      mIdleTimer = nullptr;
    }
  }

  OnParamReset(kReset);
  return kResultOk;
}

tresult IPlugVST3::terminate()
{
  ReleaseHostObjects();
  mInitialized = false;
  return kResultOk;
}

void IPlugVST3::ReleaseHostObjects()
{
  if (mIdleTimer)
  {
    mIdleTimer->Detach();
    if (mRunLoop)
      mRunLoop->unregisterTimer(mIdleTimer);
    mIdleTimer->release();
    mIdleTimer = nullptr;
  }
  if (mRunLoop)
  {
    mRunLoop->release();
    mRunLoop = nullptr;
  }
  if (mHostApplication)
  {
    mHostApplication->release();
    mHostApplication = nullptr;
  }
  if (mComponentHandler)
  {
    mComponentHandler->release();
    mComponentHandler = nullptr;
  }
}

// ---- IComponent ----

tresult IPlugVST3::getControllerClassId(TUID classId)
{
  (void)classId;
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
  bus.channelCount = NArrangedChannels(static_cast<ERoute>(dir));
  CopyText(dir == Vst::kInput ? "Input" : "Output", bus.name);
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
  mBusActive[dir] = state != 0;
  UpdateChannelConnections();
  return kResultTrue;
}

// A set-up step that failed leaves the signal path half sized: no block runs through it until
// a process set-up succeeds.
tresult IPlugVST3::setActive(TBool state)
{
  const bool done = Completes([&] {
    OnActivate(state != 0);
    if (state)
      ResizeBypassDelay();
  });
  mSetUp = mSetUp && done;
  return done ? kResultOk : kResultFalse;
}

tresult IPlugVST3::setState(IBStream* state)
{
  IByteChunk chunk;
  if (!ReadComponentState(state, chunk))
    return kResultFalse;
  return UnserializeParams(chunk, 0) < 0 ? kResultFalse : kResultOk;
}

tresult IPlugVST3::getState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  IByteChunk chunk;
  SerializeParams(chunk);
  return WriteFully(state, chunk.GetData(), chunk.Size()) ? kResultOk : kResultFalse;
}

bool IPlugVST3::ReadComponentState(IBStream* state, IByteChunk& chunk)
{
  if (!state)
    return false;
  const int32 expected = NParams() * static_cast<int32>(sizeof(double));
  // One byte more than the state: a stream that still has it holds something else.
  chunk.Resize(expected + 1);
  if (ReadFully(state, chunk.GetData(), expected + 1) != expected)
    return false;
  chunk.Resize(expected);
  for (int pos = 0; pos < expected;)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (!std::isfinite(value))
      return false;
  }
  return true;
}

// ---- IAudioProcessor ----

int IPlugVST3::NArrangedChannels(ERoute route) const
{
  return Vst::SpeakerArr::getChannelCount(mArrangement[route]);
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
    const int distance = std::abs(config.mNInputs - nIn) + 2 * std::abs(config.mNOutputs - nOut);
    if (distance < bestDistance)
    {
      best = i;
      bestDistance = distance;
    }
  }
  if (best == kNoArrangement)
    return;
  const IOConfig config = GetIOConfig(best);
  mArrangement[kInput] = ArrangementOf(config.mNInputs);
  mArrangement[kOutput] = ArrangementOf(config.mNOutputs);
}

void IPlugVST3::UpdateChannelConnections()
{
  for (const ERoute route : {kInput, kOutput})
  {
    SetChannelConnections(route, 0, MaxNChannels(route), false);
    if (mBusActive[route])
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
  SelectArrangement(nIn, nOut);
  UpdateChannelConnections();
  return supported ? kResultTrue : kResultFalse;
}

tresult IPlugVST3::getBusArrangement(Vst::BusDirection dir, int32 index,
                                     Vst::SpeakerArrangement& arrangement)
{
  if (!IsAudioBus(Vst::kAudio, dir, index))
    return kInvalidArgument;
  arrangement = mArrangement[dir];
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
  mSetUp = Completes([&] {
    SetBlockSize(std::max(setup.maxSamplesPerBlock, 1));
    UpdateChannelConnections();
    const size_t channels = static_cast<size_t>(MaxNChannels(kInput) + MaxNChannels(kOutput));
    mConvertBuffer.assign(channels * static_cast<size_t>(GetBlockSize()), 0.0);
    OnReset();
    ResizeBypassDelay();
  });
  return mSetUp ? kResultOk : kResultFalse;
}

tresult IPlugVST3::setProcessing(TBool state)
{
  if (state)
    return kResultOk;
  const bool done = Completes([&] {
    OnReset();
    ClearBypassDelay();
  });
  mSetUp = mSetUp && done;
  return done ? kResultOk : kResultFalse;
}

uint32 IPlugVST3::getTailSamples() { return Vst::kNoTail; }

tresult IPlugVST3::process(Vst::ProcessData& data)
{
  ProcessScope scope(this);
  mOutputChanges = data.outputParameterChanges;
  ApplyParameterChanges(data.inputParameterChanges);

  tresult result = kResultOk;
  if (data.numSamples > 0 && data.numOutputs > 0 && data.outputs)
  {
    if (canProcessSampleSize(data.symbolicSampleSize) != kResultTrue)
      result = kInvalidArgument;
    else if (!mSetUp)
      OutputSilence(data);
    else
      ProcessAudio(data);
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
      data.outputs[bus].silenceFlags = 0;
  }
  mOutputChanges = nullptr;
  return result;
}

void IPlugVST3::ApplyParameterChanges(Vst::IParameterChanges* changes)
{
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
    if (nPoints <= 0 || pQueue->getPoint(nPoints - 1, offset, value) != kResultTrue ||
        !std::isfinite(value))
      continue;

    const Vst::ParamID id = pQueue->getParameterId();
    if (id == kBypassParamId)
      SetBypassed(value >= 0.5);
    else if (id == kPresetParamId && HasPresetList())
    {
      const int presetIdx = PresetFromNormalized(value);
      if (presetIdx != GetCurrentPresetIdx() && RestorePreset(presetIdx))
        RequestRestart(Vst::kParamValuesChanged);
    }
    else if (id < static_cast<Vst::ParamID>(NParams()))
    {
      IParam* pParam = GetParam(static_cast<int>(id));
      pParam->Set(HostPlainValue(*pParam, value));
      OnParamChange(static_cast<int>(id), kHost, offset);
    }
  }
}

sample* IPlugVST3::ConvertBuffer(ERoute route, int channel)
{
  const int first = route == kInput ? 0 : MaxNChannels(kInput);
  return mConvertBuffer.data() + static_cast<size_t>(first + channel) * GetBlockSize();
}

void IPlugVST3::ProcessAudio(Vst::ProcessData& data)
{
  const bool doubles = data.symbolicSampleSize == Vst::kSample64;
  // Channels that take part: the host's buffers, within the arrangement, on an active bus.
  auto usedChannels = [&](const Vst::AudioBusBuffers* pBus, ERoute route) {
    if (!pBus || !mBusActive[route] || !pBus->channelBuffers32)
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

  for (int done = 0; done < data.numSamples;)
  {
    const int nFrames = std::min(GetBlockSize(), data.numSamples - done);
    for (int ch = 0; ch < nIn; ++ch)
    {
      if (doubles)
      {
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
    WriteBypassDelay(inputs, nIn, nFrames);
    AttachBuffers(kInput, 0, nIn, inputs);
    AttachBuffers(kOutput, 0, nOut, outputs);
    ProcessBuffers(sample{}, nFrames);
    ReadBypassDelay(outputs, nOut, nFrames);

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
    const Vst::AudioBusBuffers& out = data.outputs[bus];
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

void IPlugVST3::ResizeBypassDelay()
{
  mBypassChannels = std::max(MaxNChannels(kInput), MaxNChannels(kOutput));
  mBypassCapacity = GetLatency() + GetBlockSize();
  mBypassRing.assign(static_cast<size_t>(mBypassChannels) * mBypassCapacity, 0.0);
  mBypassWritePos = 0;
}

void IPlugVST3::ClearBypassDelay()
{
  std::fill(mBypassRing.begin(), mBypassRing.end(), 0.0);
  mBypassWritePos = 0;
}

void IPlugVST3::WriteBypassDelay(sample* const* inputs, int nInputs, int nFrames)
{
  if (mBypassCapacity <= 0)
    return;
  // The block lands in at most two runs: up to the ring's end, then from its start.
  const int firstRun = std::min(nFrames, mBypassCapacity - mBypassWritePos);
  for (int ch = 0; ch < mBypassChannels; ++ch)
  {
    sample* pRing = mBypassRing.data() + static_cast<size_t>(ch) * mBypassCapacity;
    const sample* pIn = ch < nInputs ? inputs[ch] : nullptr;
    if (pIn)
    {
      std::copy_n(pIn, firstRun, pRing + mBypassWritePos);
      std::copy_n(pIn + firstRun, nFrames - firstRun, pRing);
    }
    else
    {
      std::fill_n(pRing + mBypassWritePos, firstRun, 0.0);
      std::fill_n(pRing, nFrames - firstRun, 0.0);
    }
  }
}

// With host bypass on, overwrites the outputs with the delayed input; then moves the ring on
// by the frames just written.
void IPlugVST3::ReadBypassDelay(sample* const* outputs, int nOutputs, int nFrames)
{
  if (mBypassCapacity <= 0)
    return;
  if (IsBypassed())
  {
    // A latency that grew without a new set-up is cut to what the ring holds.
    const int delay = std::min(GetLatency(), mBypassCapacity - nFrames);
    for (int ch = 0; ch < std::min(nOutputs, mBypassChannels); ++ch)
    {
      sample* pOut = outputs[ch];
      if (!pOut)
        continue;
      const sample* pRing = mBypassRing.data() + static_cast<size_t>(ch) * mBypassCapacity;
      int pos = mBypassWritePos - delay;
      if (pos < 0)
        pos += mBypassCapacity;
      for (int i = 0; i < nFrames; ++i)
      {
        pOut[i] = pRing[pos];
        if (++pos == mBypassCapacity)
          pos = 0;
      }
    }
  }
  mBypassWritePos = (mBypassWritePos + nFrames) % mBypassCapacity;
}

// ---- IEditController ----

bool IPlugVST3::IsKnownParamId(Vst::ParamID id) const
{
  return id < static_cast<Vst::ParamID>(NParams()) || id == kBypassParamId ||
         (id == kPresetParamId && HasPresetList());
}

int IPlugVST3::PresetFromNormalized(double normalized) const
{
  const int last = NPresets() - 1;
  return std::clamp(static_cast<int>(std::lround(std::clamp(normalized, 0.0, 1.0) * last)), 0,
                    std::max(last, 0));
}

double IPlugVST3::NormalizedFromPreset(int presetIdx) const
{
  const int last = NPresets() - 1;
  return last > 0 ? std::clamp(static_cast<double>(presetIdx) / last, 0.0, 1.0) : 0.0;
}

tresult IPlugVST3::setComponentState(IBStream* state)
{
  IByteChunk chunk;
  if (!ReadComponentState(state, chunk))
    return kResultFalse;
  int pos = 0;
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    IParam* pParam = GetParam(i);
    if (pParam->Constrain(value) == pParam->Value())
      continue;
    pParam->Set(value);
    SendParameterValueFromDelegate(i, pParam->GetNormalized(), true);
  }
  return kResultOk;
}

tresult IPlugVST3::setControllerState(IBStream* state)
{
  if (!state)
    return kResultFalse;
  uint8 bytes[kControllerStateSize + 1] = {};
  constexpr int kBypassByte = sizeof(kControllerStateTag);
  if (ReadFully(state, bytes, kControllerStateSize + 1) != kControllerStateSize ||
      std::memcmp(bytes, kControllerStateTag, sizeof(kControllerStateTag)) != 0 ||
      bytes[kBypassByte] > 1)
    return kResultFalse;
  int32 presetIdx = 0;
  for (int i = 3; i >= 0; --i)
    presetIdx = static_cast<int32>((static_cast<uint32>(presetIdx) << 8) | bytes[kBypassByte + 1 + i]);
  if (HasPresetList() ? !SetCurrentPresetIdx(presetIdx) : presetIdx != 0)
    return kResultFalse;
  SetBypassed(bytes[kBypassByte] == 1);
  return kResultOk;
}

tresult IPlugVST3::getControllerState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  uint8 bytes[kControllerStateSize] = {};
  constexpr int kBypassByte = sizeof(kControllerStateTag);
  std::memcpy(bytes, kControllerStateTag, sizeof(kControllerStateTag));
  bytes[kBypassByte] = IsBypassed() ? 1 : 0;
  const auto presetIdx = static_cast<uint32>(HasPresetList() ? GetCurrentPresetIdx() : 0);
  for (int i = 0; i < 4; ++i)
    bytes[kBypassByte + 1 + i] = static_cast<uint8>(presetIdx >> (8 * i));
  return WriteFully(state, bytes, kControllerStateSize) ? kResultOk : kResultFalse;
}

int32 IPlugVST3::getParameterCount() { return NParams() + (HasPresetList() ? 2 : 1); }

tresult IPlugVST3::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
  if (paramIndex < 0 || paramIndex >= getParameterCount())
    return kResultFalse;
  std::memset(&info, 0, sizeof(info));
  info.unitId = Vst::kRootUnitId;

  if (paramIndex == NParams())
  {
    info.id = kBypassParamId;
    CopyText(kBypassParamTitle, info.title);
    CopyText(kBypassParamTitle, info.shortTitle);
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass;
    return kResultOk;
  }
  if (paramIndex == NParams() + 1)
  {
    info.id = kPresetParamId;
    CopyText(kPresetParamTitle, info.title);
    CopyText(kPresetParamTitle, info.shortTitle);
    info.stepCount = NPresets() - 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsProgramChange |
                 Vst::ParameterInfo::kIsList;
    return kResultOk;
  }

  const IParam& param = *GetParam(paramIndex);
  const bool isList = param.Type() == IParam::kTypeEnum || param.Type() == IParam::kTypeBool;
  info.id = static_cast<Vst::ParamID>(paramIndex);
  CopyText(param.GetName(), info.title);
  CopyText(param.GetName(), info.shortTitle);
  CopyText(param.GetLabel(), info.units);
  info.stepCount =
    param.GetStepped() ? static_cast<int32>(std::lround(param.GetRange() / param.GetStep())) : 0;
  info.defaultNormalizedValue = param.GetDefault(true);
  info.flags = (param.GetCanAutomate() ? Vst::ParameterInfo::kCanAutomate : 0) |
               (isList ? Vst::ParameterInfo::kIsList : 0);
  return kResultOk;
}

tresult IPlugVST3::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                         Vst::String128 string)
{
  if (!string)
    return kInvalidArgument;
  string[0] = 0;
  if (!IsKnownParamId(id) || !std::isfinite(valueNormalized))
    return kResultFalse;

  if (id == kBypassParamId)
    CopyText(valueNormalized >= 0.5 ? "On" : "Off", string);
  else if (id == kPresetParamId)
    CopyText(GetPresetName(PresetFromNormalized(valueNormalized)), string);
  else
  {
    const IParam& param = *GetParam(static_cast<int>(id));
    WDL_String display;
    param.GetDisplay(HostPlainValue(param, valueNormalized), false, display);
    CopyText(display.Get(), string);
  }
  return kResultTrue;
}

tresult IPlugVST3::getParamValueByString(Vst::ParamID id, Vst::TChar* string,
                                         Vst::ParamValue& valueNormalized)
{
  if (!string)
    return kInvalidArgument;
  if (!IsKnownParamId(id))
    return kResultFalse;
  const std::string text = ToUtf8(string);

  if (id == kBypassParamId)
  {
    const bool on = strcasecmp(text.c_str(), "On") == 0;
    if (!on && strcasecmp(text.c_str(), "Off") != 0)
      return kResultFalse;
    valueNormalized = on ? 1.0 : 0.0;
    return kResultTrue;
  }
  if (id == kPresetParamId)
  {
    for (int i = 0; i < NPresets(); ++i)
    {
      if (text == GetPresetName(i))
      {
        valueNormalized = NormalizedFromPreset(i);
        return kResultTrue;
      }
    }
    return kResultFalse;
  }
  const IParam& param = *GetParam(static_cast<int>(id));
  double plain = 0.0;
  if (!param.TryStringToValue(text.c_str(), plain))
    return kResultFalse;
  valueNormalized = param.ToNormalized(plain);
  return kResultTrue;
}

Vst::ParamValue IPlugVST3::normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
  if (!IsKnownParamId(id) || !std::isfinite(valueNormalized))
    return 0.0;
  if (id == kBypassParamId)
    return valueNormalized >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return PresetFromNormalized(valueNormalized);
  return HostPlainValue(*GetParam(static_cast<int>(id)), valueNormalized);
}

Vst::ParamValue IPlugVST3::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue)
{
  if (!IsKnownParamId(id) || !std::isfinite(plainValue))
    return 0.0;
  if (id == kBypassParamId)
    return plainValue >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return NormalizedFromPreset(static_cast<int>(std::lround(plainValue)));
  return GetParam(static_cast<int>(id))->ToNormalized(plainValue);
}

Vst::ParamValue IPlugVST3::getParamNormalized(Vst::ParamID id)
{
  if (!IsKnownParamId(id))
    return 0.0;
  if (id == kBypassParamId)
    return IsBypassed() ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return NormalizedFromPreset(GetCurrentPresetIdx());
  return GetParam(static_cast<int>(id))->GetNormalized();
}

tresult IPlugVST3::setParamNormalized(Vst::ParamID id, Vst::ParamValue value)
{
  if (!IsKnownParamId(id))
    return kInvalidArgument;
  if (!std::isfinite(value))
    return kInvalidArgument;

  if (id == kBypassParamId)
    SetBypassed(value >= 0.5);
  else if (id == kPresetParamId)
  {
    // Hosts choose a program from inside their own preset handling, under a lock that their
    // restartComponent takes again (Ardour 7 deadlocks): the request waits for the idle
    // timer, as one from inside process() does.
    if (RestorePreset(PresetFromNormalized(value)))
      mPendingRestartFlags.fetch_or(Vst::kParamValuesChanged, std::memory_order_relaxed);
  }
  else
  {
    IParam& param = *GetParam(static_cast<int>(id));
    param.Set(HostPlainValue(param, value));
    SendParameterValueFromDelegate(static_cast<int>(id), param.GetNormalized(), true);
  }
  return kResultTrue;
}

tresult IPlugVST3::setComponentHandler(Vst::IComponentHandler* handler)
{
  if (handler == mComponentHandler)
    return kResultTrue;
  if (handler)
    handler->addRef();
  if (mComponentHandler)
    mComponentHandler->release();
  mComponentHandler = handler;
  return kResultTrue;
}

IPlugView* IPlugVST3::createView(FIDString name)
{
  (void)name;
  // No editor view is offered to the host.
  return nullptr;
}

// ---- IProcessContextRequirements ----

uint32 IPlugVST3::getProcessContextRequirements() { return 0; }

// ---- IUnitInfo ----

int32 IPlugVST3::getUnitCount() { return 1; }

tresult IPlugVST3::getUnitInfo(int32 unitIndex, Vst::UnitInfo& info)
{
  if (unitIndex != 0)
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = Vst::kRootUnitId;
  info.parentUnitId = Vst::kNoParentUnitId;
  CopyText("Root", info.name);
  info.programListId =
    HasPresetList() ? static_cast<Vst::ProgramListID>(kPresetParamId) : Vst::kNoProgramListId;
  return kResultTrue;
}

int32 IPlugVST3::getProgramListCount() { return HasPresetList() ? 1 : 0; }

tresult IPlugVST3::getProgramListInfo(int32 listIndex, Vst::ProgramListInfo& info)
{
  if (listIndex != 0 || !HasPresetList())
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = static_cast<Vst::ProgramListID>(kPresetParamId);
  CopyText(kProgramListName, info.name);
  info.programCount = NPresets();
  return kResultTrue;
}

tresult IPlugVST3::getProgramName(Vst::ProgramListID listId, int32 programIndex,
                                  Vst::String128 name)
{
  if (!name || listId != static_cast<Vst::ProgramListID>(kPresetParamId) || programIndex < 0 ||
      programIndex >= NPresets())
    return kInvalidArgument;
  CopyText(GetPresetName(programIndex), name);
  return kResultTrue;
}

tresult IPlugVST3::getProgramInfo(Vst::ProgramListID listId, int32 programIndex,
                                  Vst::CString attributeId, Vst::String128 attributeValue)
{
  (void)listId;
  (void)programIndex;
  (void)attributeId;
  (void)attributeValue;
  return kResultFalse;
}

tresult IPlugVST3::hasProgramPitchNames(Vst::ProgramListID listId, int32 programIndex)
{
  (void)listId;
  (void)programIndex;
  return kResultFalse;
}

tresult IPlugVST3::getProgramPitchName(Vst::ProgramListID listId, int32 programIndex,
                                       int16 midiPitch, Vst::String128 name)
{
  (void)listId;
  (void)programIndex;
  (void)midiPitch;
  (void)name;
  return kResultFalse;
}

Vst::UnitID IPlugVST3::getSelectedUnit() { return Vst::kRootUnitId; }

tresult IPlugVST3::selectUnit(Vst::UnitID unitId)
{
  (void)unitId;
  return kResultTrue;
}

tresult IPlugVST3::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                int32 channel, Vst::UnitID& unitId)
{
  (void)type;
  (void)dir;
  (void)busIndex;
  (void)channel;
  (void)unitId;
  return kResultFalse;
}

tresult IPlugVST3::setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data)
{
  (void)listOrUnitId;
  (void)programIndex;
  (void)data;
  return kNotImplemented;
}

} // namespace iplug
