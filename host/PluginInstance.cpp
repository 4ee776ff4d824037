/*
 * Hosts one VST 3 plug-in whose component is also its edit controller and audio processor. The
 * constructor creates and initializes the component and queries its interfaces. Configure sets the
 * bus arrangements and the processing set-up, then builds the host's bus buffers. Activate and
 * Deactivate drive setActive and setProcessing. Process and Flush send a block through RunProcess,
 * which carries the queued parameter changes and a running transport. Controller edits reported to
 * the component handler are forwarded into the next block. Close runs the teardown in reverse and
 * returns the component's last reference count; the destructor calls it too.
 */
#include "PluginInstance.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "HostError.h"
#include "MemoryStream.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vst3host {

namespace {

// On success the pointer comes with the reference that queryInterface added, and the caller must
// release it. Returns null for a null object or for any result other than kResultOk.
template <class Interface>
Interface* Query(FUnknown* object) {
  void* result = nullptr;
  if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk) {
    return nullptr;
  }
  return static_cast<Interface*>(result);
}

// For example, a result of 1 gives "(result 1)".
std::string Result(tresult result) { return "(result " + std::to_string(result) + ")"; }

// Converts a String128 text, of at most 128 UTF-16 units, to UTF-8.
std::string Text128(const TChar* text) { return ConvertUtf16ToUtf8(text, 128); }

// Beyond stereo, the n lowest speaker bits are set. For example, 3 gives 0b111 = 7, and 6 gives
// 63.
SpeakerArrangement ArrangementFor(int32 channels) {
  switch (channels) {
    case 0:
      return SpeakerArr::kEmpty;
    case 1:
      return SpeakerArr::kMono;
    case 2:
      return SpeakerArr::kStereo;
    default:
      return (SpeakerArrangement{1} << channels) - 1;
  }
}

// Each byte goes through unsigned char, because tolower is undefined for negative char values
// other than EOF.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

const char* ChannelWord(int32 channels) { return channels == 1 ? "channel" : "channels"; }

}  // namespace

PluginInstance::PluginInstance(PluginModule& module, const FUID& classId,
                               const InstanceOptions& options)
    : mHostApplication(options.hostName) {
  // The instance is asked for IComponent directly; the other interfaces are queried from it
  // afterwards.
  void* object = nullptr;
  const tresult created =
      module.GetFactory()->createInstance(classId.toTUID(), IComponent::iid, &object);
  if (created != kResultOk || object == nullptr) {
    throw HostError("the factory cannot create class " + classId.toString() + " " +
                    Result(created));
  }
  mComponent = static_cast<IComponent*>(object);
  try {
    // IPluginBase is needed only for initialize, so it is released straight after that call.
    IPluginBase* base = Query<IPluginBase>(mComponent);
    if (base == nullptr) {
      throw HostError("the component does not answer IPluginBase");
    }
    const tresult initialized = base->initialize(&mHostApplication);
    base->release();
    if (initialized != kResultOk) {
      throw HostError("initialize failed " + Result(initialized));
    }
    // Close checks this flag, so terminate is sent only to a component that did initialize.
    mInitialized = true;

    // The controller and the processor are queried from the component itself. A plug-in whose
    // controller is a separate class fails here.
    mController = Query<IEditController>(mComponent);
    if (mController == nullptr) {
      throw HostError("the component has no edit controller of its own "
                      "(separate controllers are not supported)");
    }
    mProcessor = Query<IAudioProcessor>(mComponent);
    if (mProcessor == nullptr) {
      throw HostError("the component does not answer IAudioProcessor");
    }
    // These two are optional; they stay null when the plug-in does not offer them.
    mUnitInfo = Query<IUnitInfo>(mController);
    mContextRequirements = Query<IProcessContextRequirements>(mComponent);

    if (options.connectComponentHandler) {
      const tresult connected = mController->setComponentHandler(&mComponentHandler);
      if (connected != kResultTrue) {
        throw HostError("setComponentHandler failed " + Result(connected));
      }
      // Recorded so that Close detaches the handler again.
      mHandlerConnected = true;
    }
    if (options.syncControllerFromComponent) {
      MemoryStream componentState;
      if (mComponent->getState(&componentState) == kResultOk) {
        // getState leaves the stream's position at the end, so the bytes are copied into a new
        // stream that starts at 0. When getState fails, the controller is simply not synced.
        MemoryStream copy(componentState.GetData());
        mController->setComponentState(&copy);
      }
    }
  } catch (...) {
    // A constructor that throws runs no destructor, so Close releases whatever was taken so far.
    // Its flags and null checks make it skip the steps that were never reached.
    Close();
    throw;
  }
}

PluginInstance::~PluginInstance() { Close(); }

std::vector<BusDescription> PluginInstance::GetBuses(MediaType type,
                                                     BusDirection direction) const {
  std::vector<BusDescription> buses;
  // Throws on the first bus whose getBusInfo does not return kResultTrue, so a partial list is
  // never returned.
  const int32 count = mComponent->getBusCount(type, direction);
  for (int32 index = 0; index < count; ++index) {
    BusInfo info{};
    if (mComponent->getBusInfo(type, direction, index, info) != kResultTrue) {
      throw HostError("getBusInfo failed for bus " + std::to_string(index));
    }
    buses.push_back({Text128(info.name), info.channelCount, info.busType, info.flags});
  }
  return buses;
}

std::vector<ParameterDescription> PluginInstance::GetParameters() const {
  std::vector<ParameterDescription> parameters;
  const int32 count = mController->getParameterCount();
  for (int32 index = 0; index < count; ++index) {
    ParameterInfo info{};
    // Here kResultOk is required; any other answer aborts the whole listing.
    if (mController->getParameterInfo(index, info) != kResultOk) {
      throw HostError("getParameterInfo failed for parameter " + std::to_string(index));
    }
    parameters.push_back({info.id, Text128(info.title), Text128(info.shortTitle),
                          Text128(info.units), info.stepCount, info.defaultNormalizedValue,
                          info.unitId, info.flags});
  }
  return parameters;
}

std::optional<ParameterDescription> PluginInstance::FindParameter(std::string_view title) const {
  const std::vector<ParameterDescription> parameters = GetParameters();
  const std::string lower = Lower(title);
  const auto find = [&](auto matches) -> std::optional<ParameterDescription> {
    const auto it = std::find_if(parameters.begin(), parameters.end(), matches);
    if (it == parameters.end()) {
      return std::nullopt;
    }
    return *it;
  };
  // Four passes in order of priority: exact title, title ignoring case, exact short title, then
  // short title ignoring case. For example, "gain" finds "Gain" in the second pass unless some
  // parameter is titled exactly "gain".
  if (auto found = find([&](const auto& p) { return p.title == title; })) return found;
  if (auto found = find([&](const auto& p) { return Lower(p.title) == lower; })) return found;
  if (auto found = find([&](const auto& p) { return p.shortTitle == title; })) return found;
  return find([&](const auto& p) { return !p.shortTitle.empty() && Lower(p.shortTitle) == lower; });
}

std::optional<ParameterDescription> PluginInstance::FindProgramChangeParameter() const {
  for (const ParameterDescription& parameter : GetParameters()) {
    // The first parameter that carries the program-change flag wins.
    if ((parameter.flags & ParameterInfo::kIsProgramChange) != 0) {
      return parameter;
    }
  }
  return std::nullopt;
}

std::vector<UnitDescription> PluginInstance::GetUnits() const {
  std::vector<UnitDescription> units;
  // Without IUnitInfo the plug-in has no units and no program lists.
  if (mUnitInfo == nullptr) {
    return units;
  }
  const int32 count = mUnitInfo->getUnitCount();
  for (int32 index = 0; index < count; ++index) {
    UnitInfo info{};
    if (mUnitInfo->getUnitInfo(index, info) != kResultTrue) {
      throw HostError("getUnitInfo failed for unit " + std::to_string(index));
    }
    units.push_back({info.id, info.parentUnitId, Text128(info.name), info.programListId});
  }
  return units;
}

std::vector<ProgramList> PluginInstance::GetProgramLists() const {
  std::vector<ProgramList> lists;
  if (mUnitInfo == nullptr) {
    return lists;
  }
  const int32 count = mUnitInfo->getProgramListCount();
  for (int32 index = 0; index < count; ++index) {
    ProgramListInfo info{};
    if (mUnitInfo->getProgramListInfo(index, info) != kResultTrue) {
      throw HostError("getProgramListInfo failed for list " + std::to_string(index));
    }
    ProgramList list{info.id, Text128(info.name), {}};
    for (int32 program = 0; program < info.programCount; ++program) {
      String128 name{};
      // Fetches every program of the list by index; one failure aborts everything and names the
      // list.
      if (mUnitInfo->getProgramName(info.id, program, name) != kResultTrue) {
        throw HostError("getProgramName failed for program " + std::to_string(program) +
                        " of list " + list.name);
      }
      list.programNames.push_back(Text128(name));
    }
    lists.push_back(std::move(list));
  }
  return lists;
}

std::optional<ProgramList> PluginInstance::FindProgramList(
    const ParameterDescription& programChange) const {
  const std::vector<ProgramList> lists = GetProgramLists();
  const auto withId = [&](ProgramListID id) -> std::optional<ProgramList> {
    for (const ProgramList& list : lists) {
      if (list.id == id) {
        return list;
      }
    }
    return std::nullopt;
  };
  // First choice: the program list of the unit the parameter belongs to, if that unit has one and
  // the list exists.
  for (const UnitDescription& unit : GetUnits()) {
    if (unit.id == programChange.unitId && unit.programListId != kNoProgramListId) {
      if (auto list = withId(unit.programListId)) {
        return list;
      }
    }
  }
  // Second choice: a list whose id equals the parameter id.
  if (auto list = withId(static_cast<ProgramListID>(programChange.id))) {
    return list;
  }
  // Last choice: the only list, when there is exactly one; otherwise there is no match.
  if (lists.size() == 1) {
    return lists.front();
  }
  return std::nullopt;
}

double PluginInstance::NormalizedToPlain(ParamID id, double normalized) const {
  return mController->normalizedParamToPlain(id, normalized);
}

double PluginInstance::PlainToNormalized(ParamID id, double plain) const {
  return mController->plainParamToNormalized(id, plain);
}

double PluginInstance::GetNormalized(ParamID id) const { return mController->getParamNormalized(id); }

std::optional<std::string> PluginInstance::GetValueText(ParamID id, double normalized) const {
  String128 text{};
  if (mController->getParamStringByValue(id, normalized, text) != kResultTrue) {
    return std::nullopt;
  }
  return Text128(text);
}

std::optional<double> PluginInstance::GetValueFromText(ParamID id, std::string_view text) const {
  String128 wide{};
  ConvertUtf8ToUtf16(text, wide, 128);
  ParamValue value = 0;
  if (mController->getParamValueByString(id, wide, value) != kResultTrue) {
    return std::nullopt;
  }
  return value;
}

tresult PluginInstance::SetParameter(ParamID id, double normalized) {
  // The controller takes the value now, and the processor gets it in the next block's input
  // changes. The return value is the controller's answer.
  const tresult result = mController->setParamNormalized(id, normalized);
  QueueParameterChange(id, normalized);
  return result;
}

void PluginInstance::QueueParameterChange(ParamID id, double normalized, int32 sampleOffset) {
  mInputChanges.AddChange(id, sampleOffset, normalized);
}

void PluginInstance::Configure(const ProcessConfig& config) {
  // The set-up may change only while the plug-in is inactive.
  if (mActive) {
    throw HostError("the processing set-up can only change while the plug-in is inactive");
  }
  // Accepts 0 to 32 input channels and 1 to 32 output channels.
  if (config.inputChannels < 0 || config.outputChannels < 1 || config.inputChannels > 32 ||
      config.outputChannels > 32) {
    throw HostError("unsupported channel counts " + std::to_string(config.inputChannels) +
                    " in, " + std::to_string(config.outputChannels) + " out");
  }
  const int32 inputBusCount = mComponent->getBusCount(kAudio, kInput);
  const int32 outputBusCount = mComponent->getBusCount(kAudio, kOutput);
  if (outputBusCount < 1) {
    throw HostError("the plug-in has no audio output");
  }
  if (inputBusCount < 1 && config.inputChannels > 0) {
    throw HostError("the plug-in has no audio input");
  }
  // Only the main buses, index 0, are activated, and this happens before the arrangements are set.
  if (inputBusCount > 0 && mComponent->activateBus(kAudio, kInput, 0, true) != kResultTrue) {
    throw HostError("the plug-in refuses to activate its main input");
  }
  if (mComponent->activateBus(kAudio, kOutput, 0, true) != kResultTrue) {
    throw HostError("the plug-in refuses to activate its main output");
  }

  std::vector<SpeakerArrangement> inputs(static_cast<size_t>(std::max(inputBusCount, 0)));
  std::vector<SpeakerArrangement> outputs(static_cast<size_t>(outputBusCount));
  // Extra buses keep the arrangements the plug-in reports for them; only bus 0 gets the requested
  // arrangement.
  for (int32 bus = 1; bus < inputBusCount; ++bus) {
    mProcessor->getBusArrangement(kInput, bus, inputs[static_cast<size_t>(bus)]);
  }
  for (int32 bus = 1; bus < outputBusCount; ++bus) {
    mProcessor->getBusArrangement(kOutput, bus, outputs[static_cast<size_t>(bus)]);
  }
  if (inputBusCount > 0) {
    inputs[0] = ArrangementFor(config.inputChannels);
  }
  outputs[0] = ArrangementFor(config.outputChannels);
  const tresult arranged = mProcessor->setBusArrangements(inputs.data(), inputBusCount,
                                                          outputs.data(), outputBusCount);
  // The set-up counts as accepted only when setBusArrangements returned kResultTrue and reading
  // bus 0 back gives exactly the requested arrangements.
  SpeakerArrangement inputNow = SpeakerArr::kEmpty;
  SpeakerArrangement outputNow = SpeakerArr::kEmpty;
  if (inputBusCount > 0) {
    mProcessor->getBusArrangement(kInput, 0, inputNow);
  }
  mProcessor->getBusArrangement(kOutput, 0, outputNow);
  const SpeakerArrangement inputWanted = inputBusCount > 0 ? inputs[0] : SpeakerArr::kEmpty;
  if (arranged != kResultTrue || inputNow != inputWanted || outputNow != outputs[0]) {
    throw HostError("the plug-in does not accept " + std::to_string(config.inputChannels) +
                    " input " + ChannelWord(config.inputChannels) + " with " +
                    std::to_string(config.outputChannels) + " output " +
                    ChannelWord(config.outputChannels));
  }

  // The buffers are built from the channel counts in getBusInfo, so the main bus's count must
  // agree with the requested one.
  std::vector<int32> inputCounts;
  std::vector<int32> outputCounts;
  for (const BusDescription& bus : GetBuses(kAudio, kInput)) {
    inputCounts.push_back(bus.channelCount);
  }
  for (const BusDescription& bus : GetBuses(kAudio, kOutput)) {
    outputCounts.push_back(bus.channelCount);
  }
  if ((inputBusCount > 0 && inputCounts[0] != config.inputChannels) ||
      outputCounts[0] != config.outputChannels) {
    throw HostError("the plug-in's bus information disagrees with the arrangement it accepted");
  }

  if (mProcessor->canProcessSampleSize(config.sampleSize) != kResultTrue) {
    throw HostError(config.sampleSize == kSample64 ? "the plug-in cannot process 64-bit samples"
                                                   : "the plug-in cannot process 32-bit samples");
  }
  // The fields are given in the order of ProcessSetup: mode, sample size, maximum block size, then
  // sample rate.
  ProcessSetup setup{config.processMode, config.sampleSize, config.maxBlockSize, config.sampleRate};
  const tresult setUp = mProcessor->setupProcessing(setup);
  if (setUp != kResultOk) {
    throw HostError("setupProcessing failed " + Result(setUp));
  }
  if (mContextRequirements != nullptr) {
    mContextRequirements->getProcessContextRequirements();
  }

  // Stored only once every check and setupProcessing have passed; a Configure that throws leaves
  // the earlier set-up marked as configured.
  mConfig = config;
  mConfigured = true;
  // The scratch channels hold maxBlockSize frames, and a negative size gives empty buffers.
  const size_t scratchFrames = static_cast<size_t>(std::max(config.maxBlockSize, 0));
  if (config.sampleSize == kSample64) {
    mChannels64.silence.assign(scratchFrames, 0.0);
    mChannels64.discard.assign(scratchFrames, 0.0);
    BuildBuses<double>(inputCounts, outputCounts);
  } else {
    mChannels32.silence.assign(scratchFrames, 0.0f);
    mChannels32.discard.assign(scratchFrames, 0.0f);
    BuildBuses<float>(inputCounts, outputCounts);
  }

  // A fresh transport starts at sample 0, playing at a fixed 120 bpm in 4/4.
  mProcessContext = ProcessContext{};
  mProcessContext.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                          ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid |
                          ProcessContext::kBarPositionValid | ProcessContext::kContTimeValid |
                          ProcessContext::kSystemTimeValid;
  mProcessContext.sampleRate = config.sampleRate;
  mProcessContext.tempo = 120.0;
  mProcessContext.timeSigNumerator = 4;
  mProcessContext.timeSigDenominator = 4;
}

template <class Sample>
void PluginInstance::BuildBuses(const std::vector<int32>& inputCounts,
                                const std::vector<int32>& outputCounts) {
  BusChannels<Sample>& channels = Channels<Sample>();
  // Lays out all channels of one direction in a single flat pointer vector. Each bus points at its
  // first entry. For example, counts {2, 1} give 3 pointers: bus 0 uses entries 0 and 1, and bus 1
  // uses entry 2.
  const auto build = [&](const std::vector<int32>& counts, std::vector<Sample*>& pointers,
                         std::vector<AudioBusBuffers>& buses, Sample* extraChannel) {
    size_t total = 0;
    for (int32 count : counts) {
      total += static_cast<size_t>(std::max(count, 0));
    }
    // Every channel starts on the scratch channel. Extra input buses therefore read silence and
    // extra output buses write into the discard buffer. ProcessBlock later overwrites bus 0's
    // entries.
    pointers.assign(total, extraChannel);
    buses.assign(counts.size(), AudioBusBuffers{});
    size_t first = 0;
    for (size_t bus = 0; bus < counts.size(); ++bus) {
      buses[bus].numChannels = counts[bus];
      Sample** busChannels = pointers.data() + first;
      if constexpr (std::is_same_v<Sample, float>) {
        buses[bus].channelBuffers32 = busChannels;
      } else {
        buses[bus].channelBuffers64 = busChannels;
      }
      first += static_cast<size_t>(std::max(counts[bus], 0));
    }
  };
  build(inputCounts, channels.inputs, mInputBuses, channels.silence.data());
  build(outputCounts, channels.outputs, mOutputBuses, channels.discard.data());
}

void PluginInstance::Activate() {
  // setActive must answer kResultOk. setProcessing may also answer kNotImplemented.
  const tresult activated = SetActive(true);
  if (activated != kResultOk) {
    throw HostError("setActive(true) failed " + Result(activated));
  }
  const tresult processing = SetProcessing(true);
  if (processing != kResultOk && processing != kNotImplemented) {
    throw HostError("setProcessing(true) failed " + Result(processing));
  }
}

void PluginInstance::Deactivate() {
  // Runs in the reverse order of Activate: processing stops before deactivation.
  if (mProcessing) {
    SetProcessing(false);
  }
  if (mActive) {
    SetActive(false);
  }
}

tresult PluginInstance::SetActive(bool active) {
  const tresult result = mComponent->setActive(active);
  // The state changes only on kResultOk. Latency and tail are read again at each activation.
  if (result == kResultOk) {
    mActive = active;
    if (active) {
      mLatency = mProcessor->getLatencySamples();
      mTailSamples = mProcessor->getTailSamples();
    }
  }
  return result;
}

tresult PluginInstance::SetProcessing(bool processing) {
  const tresult result = mProcessor->setProcessing(processing);
  // mProcessing follows the request whatever the answer, so Deactivate still sends
  // setProcessing(false) after a kNotImplemented.
  mProcessing = processing;
  return result;
}

int32 PluginInstance::HandleRestartRequests() {
  // All the flags are returned to the caller; only a latency change is handled here.
  const int32 flags = mComponentHandler.TakeRestartFlags();
  // The latency is read again only through a new setActive(true), so processing is stopped and the
  // plug-in deactivated, reactivated and then restored to its earlier processing state.
  if ((flags & kLatencyChanged) != 0 && mActive) {
    const bool wasProcessing = mProcessing;
    if (wasProcessing) {
      SetProcessing(false);
    }
    SetActive(false);
    const tresult activated = SetActive(true);
    if (activated != kResultOk) {
      throw HostError("setActive(true) after a latency change failed " + Result(activated));
    }
    if (wasProcessing) {
      SetProcessing(true);
    }
  }
  return flags;
}

tresult PluginInstance::Process(float* const* inputs, float* const* outputs, int32 numFrames) {
  // The buffer type must match the configured sample size; before Configure, ProcessBlock raises
  // its own error.
  if (mConfigured && mConfig.sampleSize != kSample32) {
    throw HostError("Process with 32-bit buffers on an instance set up for 64-bit samples");
  }
  return ProcessBlock<float>(inputs, outputs, numFrames);
}

tresult PluginInstance::Process(double* const* inputs, double* const* outputs, int32 numFrames) {
  if (mConfigured && mConfig.sampleSize != kSample64) {
    throw HostError("Process with 64-bit buffers on an instance set up for 32-bit samples");
  }
  return ProcessBlock<double>(inputs, outputs, numFrames);
}

template <class Sample>
tresult PluginInstance::ProcessBlock(Sample* const* inputs, Sample* const* outputs,
                                     int32 numFrames) {
  if (!mConfigured) {
    throw HostError("Process before Configure");
  }
  // Extra buses use the scratch channels, which hold maxBlockSize frames. With only the main
  // buses, every channel pointer is the caller's, so longer blocks are allowed.
  const bool extraBuses = mInputBuses.size() > 1 || mOutputBuses.size() > 1;
  if (numFrames < 0 || (extraBuses && numFrames > mConfig.maxBlockSize)) {
    throw HostError("Process with " + std::to_string(numFrames) + " frames");
  }
  BusChannels<Sample>& channels = Channels<Sample>();
  // Bus 0's channels are the first entries of each flat vector. Configure made bus 0's count equal
  // to the configured count, so these writes stay on bus 0.
  for (int32 channel = 0; channel < mConfig.inputChannels && !mInputBuses.empty(); ++channel) {
    channels.inputs[static_cast<size_t>(channel)] = inputs[channel];
  }
  for (int32 channel = 0; channel < mConfig.outputChannels; ++channel) {
    channels.outputs[static_cast<size_t>(channel)] = outputs[channel];
  }
  // Silence flags are cleared every block so that no flags from the previous call are carried
  // over.
  for (AudioBusBuffers& bus : mInputBuses) {
    bus.silenceFlags = 0;
  }
  for (AudioBusBuffers& bus : mOutputBuses) {
    bus.silenceFlags = 0;
  }

  ProcessData data;
  data.processMode = mConfig.processMode;
  data.symbolicSampleSize = mConfig.sampleSize;
  data.numSamples = numFrames;
  data.numInputs = static_cast<int32>(mInputBuses.size());
  data.numOutputs = static_cast<int32>(mOutputBuses.size());
  data.inputs = mInputBuses.empty() ? nullptr : mInputBuses.data();
  data.outputs = mOutputBuses.data();
  return RunProcess(data);
}

tresult PluginInstance::Flush() {
  // A call with no samples and no buses delivers pending parameter changes without audio. The
  // transport does not move, since numSamples stays 0.
  ProcessData data;
  data.processMode = mConfig.processMode;
  data.symbolicSampleSize = mConfig.sampleSize;
  return RunProcess(data);
}

tresult PluginInstance::RunProcess(ProcessData& data) {
  // Controller edits join the queued changes first, and the output list is emptied so it holds
  // only this call's changes.
  ForwardPendingEdits();
  mOutputChanges.Clear();
  data.inputParameterChanges = &mInputChanges;
  data.outputParameterChanges = &mOutputChanges;
  data.processContext = &mProcessContext;

  const tresult result = mProcessor->process(data);

  // Input changes are cleared after the call, so each queued change reaches exactly one block.
  // Output changes stay readable until the next call.
  mInputChanges.Clear();
  mProcessContext.projectTimeSamples += data.numSamples;
  mProcessContext.continousTimeSamples += data.numSamples;
  // Musical time assumes 4/4. For example, at 44100 Hz and 120 bpm, 176400 samples give 4 s, which
  // is 8 quarter notes, so the bar position is 8.
  if (mProcessContext.sampleRate > 0) {
    const double seconds =
        static_cast<double>(mProcessContext.projectTimeSamples) / mProcessContext.sampleRate;
    mProcessContext.projectTimeMusic = seconds * mProcessContext.tempo / 60.0;
    mProcessContext.barPositionMusic = std::floor(mProcessContext.projectTimeMusic / 4.0) * 4.0;
  }
  // The system time is taken from steady_clock, in nanoseconds.
  mProcessContext.systemTime = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
  return result;
}

void PluginInstance::ForwardPendingEdits() {
  // Each edit becomes a point at offset 0 of the next block.
  for (const ParameterEdit& edit : mComponentHandler.TakePendingEdits()) {
    mInputChanges.AddChange(edit.id, 0, edit.value);
  }
}

PluginState PluginInstance::SaveState() {
  MemoryStream component;
  const tresult componentResult = mComponent->getState(&component);
  if (componentResult != kResultOk) {
    throw HostError("the component's getState failed " + Result(componentResult));
  }
  MemoryStream controller;
  const tresult controllerResult = mController->getControllerState(&controller);
  // A controller without its own state gives empty controller data.
  if (controllerResult != kResultOk && controllerResult != kNotImplemented) {
    throw HostError("the controller's getState failed " + Result(controllerResult));
  }
  return {component.GetData(), controller.GetData()};
}

tresult PluginInstance::LoadState(const PluginState& state) {
  // Each reader gets a new stream at position 0. The component's bytes are read twice: by the
  // component, then by the controller.
  MemoryStream component(state.component);
  tresult result = mComponent->setState(&component);
  if (result != kResultOk) {
    return result;
  }
  MemoryStream componentForController(state.component);
  result = mController->setComponentState(&componentForController);
  if (result != kResultOk) {
    return result;
  }
  MemoryStream controller(state.controller);
  result = mController->setControllerState(&controller);
  // Stops at the first failure; a controller that answers kNotImplemented counts as success.
  return result == kNotImplemented ? kResultOk : result;
}

uint32 PluginInstance::Close() {
  // A second call does nothing and returns 0; the instance is marked closed even when no component
  // exists.
  if (mClosed || mComponent == nullptr) {
    mClosed = true;
    return 0;
  }
  mClosed = true;
  // Teardown order: stop processing and deactivate, detach the handler, terminate, release the
  // queried interfaces, then the component itself.
  Deactivate();
  if (mHandlerConnected) {
    mController->setComponentHandler(nullptr);
    mHandlerConnected = false;
  }
  if (mInitialized) {
    // terminate goes through a newly queried IPluginBase, which is released straight after.
    if (IPluginBase* base = Query<IPluginBase>(mComponent)) {
      base->terminate();
      base->release();
    }
    mInitialized = false;
  }
  for (FUnknown* held : std::initializer_list<FUnknown*>{mContextRequirements, mUnitInfo,
                                                          mProcessor, mController}) {
    if (held != nullptr) {
      held->release();
    }
  }
  mContextRequirements = nullptr;
  mUnitInfo = nullptr;
  mProcessor = nullptr;
  mController = nullptr;
  // The component's own count is what Close returns.
  const uint32 count = mComponent->release();
  mComponent = nullptr;
  return count;
}

}  // namespace vst3host
