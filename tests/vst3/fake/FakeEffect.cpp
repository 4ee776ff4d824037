// A small single-component effect that exercises the host: it delays its input by a latency
// it reports, applies a gain and a polarity, and offers three programs. Its output is known
// exactly, so the host's latency compensation can be checked sample by sample.
//
// Parameters: Gain (dB, -60..0), Polarity (Normal/Inverted), Latency (samples, 0..1000, takes
// effect at the next activation), Program (Unity, Quiet, Flip).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pluginterfaces/ivstaudioprocessor.h"
#include "pluginterfaces/ivstcomponent.h"
#include "pluginterfaces/ivsteditcontroller.h"
#include "pluginterfaces/ivstparameterchanges.h"
#include "pluginterfaces/ivstunits.h"
#include "sdk/CPluginFactory.h"
#include "sdk/FUID.h"
#include "sdk/FUnknownObject.h"
#include "sdk/ModuleEntry.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Values::operator[] and the default branches of ToPlain and ToNormalized treat any id outside
// 0..2 as the program, so callers check IsParameter first.
enum FakeParam : ParamID { kGain = 0, kPolarity = 1, kLatency = 2, kProgram = 100 };
constexpr ProgramListID kProgramList = kProgram;
// Bounds both the latency parameter and the length of each delay line.
constexpr int kMaxLatency = 1000;
constexpr int kMaxChannels = 2;

struct Program {
  const char* name;
  double gain;      // normalised
  double polarity;  // normalised
};
// Programs hold normalised values: Quiet's 40/60 maps through ToPlain to -60 + 40 = -20 dB, and
// Flip's polarity of 1.0 means inverted.
constexpr Program kPrograms[] = {{"Unity", 1.0, 0.0}, {"Quiet", 40.0 / 60.0, 0.0}, {"Flip", 1.0, 1.0}};
constexpr int kProgramCount = 3;

// Four normalised values in 0..1; the defaults give 0 dB, normal polarity, no latency and the
// first program.
struct Values {
  double gain = 1.0;
  double polarity = 0.0;
  double latency = 0.0;
  double program = 0.0;

  double& operator[](ParamID id) {
    switch (id) {
      case kGain: return gain;
      case kPolarity: return polarity;
      case kLatency: return latency;
      default: return program;
    }
  }
  // Expects a value in 0..1 and rounds it to a program index: 0.4 gives lround(0.8) = 1, Quiet.
  // Only gain and polarity are replaced; latency is left as it is.
  void ApplyProgram(double normalized) {
    program = normalized;
    const int index = static_cast<int>(std::lround(normalized * (kProgramCount - 1)));
    gain = kPrograms[index].gain;
    polarity = kPrograms[index].polarity;
  }
};

bool IsParameter(ParamID id) { return id == kGain || id == kPolarity || id == kLatency || id == kProgram; }

double ToPlain(ParamID id, double normalized) {
  switch (id) {
    case kGain: return -60.0 + 60.0 * normalized;
    case kPolarity: return std::round(normalized);
    case kLatency: return std::round(normalized * kMaxLatency);
    default: return std::round(normalized * (kProgramCount - 1));
  }
}

// Inverse of ToPlain, clamped to 0..1: a latency of 1500 samples gives 1.5, held at 1.0.
double ToNormalized(ParamID id, double plain) {
  double normalized = 0;
  switch (id) {
    case kGain: normalized = (plain + 60.0) / 60.0; break;
    case kPolarity: normalized = plain; break;
    case kLatency: normalized = plain / kMaxLatency; break;
    default: normalized = plain / (kProgramCount - 1); break;
  }
  return std::clamp(normalized, 0.0, 1.0);
}

// String128 has 128 units, so longer text is cut by the converter.
void SetText(String128 out, const std::string& text) { ConvertUtf8ToUtf16(text, out, 128); }

// One object is both processor and controller, each side keeping its own Values, so a value set on
// one side does not reach the other except through state streams or parameter changes.
class FakeEffect final : public FUnknownObject<IComponent, IAudioProcessor, IEditController, IUnitInfo,
                                                IProcessContextRequirements> {
public:
  // Each channel's line holds kMaxLatency + 1 samples, so even a delay of 1000 reads a sample that
  // is still stored.
  FakeEffect() {
    for (auto& line : mDelayLines) {
      line.assign(kMaxLatency + 1, 0.0);
    }
  }

protected:
  // IPluginBase's id answers with the IComponent part.
  void* InterfaceFor(const TUID iid) override {
    if (UidEqual(iid, IPluginBase::iid)) {
      return static_cast<IComponent*>(this);
    }
    return FUnknownObject::InterfaceFor(iid);
  }

public:
  // IPluginBase
  tresult initialize(FUnknown*) override { return kResultOk; }
  // setComponentHandler always returns kResultTrue, so this drops the handler's reference and
  // answers kResultOk.
  tresult terminate() override { return setComponentHandler(nullptr) == kResultTrue ? kResultOk : kResultFalse; }

  // IComponent
  tresult getControllerClassId(TUID) override { return kNotImplemented; }
  tresult setIoMode(IoMode) override { return kNotImplemented; }
  // One audio bus in each direction and no event buses.
  int32 getBusCount(MediaType type, BusDirection) override { return type == kAudio ? 1 : 0; }
  tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override {
    if (type != kAudio || index != 0) return kInvalidArgument;
    bus = BusInfo{};
    bus.mediaType = kAudio;
    bus.direction = dir;
    // Follows the arrangement accepted by setBusArrangements, stereo until then.
    bus.channelCount = SpeakerArr::getChannelCount(mArrangement);
    SetText(bus.name, dir == kInput ? "Input" : "Output");
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultTrue;
  }
  tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
  tresult activateBus(MediaType, BusDirection, int32, TBool) override { return kResultTrue; }
  // The latency changes only here: a pending value of 0.128 becomes 128 samples. The lines are
  // cleared so audio delayed under the old latency is not heard; deactivating does nothing.
  tresult setActive(TBool state) override {
    if (state) {
      mLatency = static_cast<int>(ToPlain(kLatency, mPendingLatency));
      ClearDelayLines();
    }
    return kResultOk;
  }
  // Reads into a temporary so a bad stream leaves the current values untouched; the stored latency
  // waits for the next activation.
  tresult setState(IBStream* state) override {
    Values values;
    if (!ReadValues(state, values)) return kResultFalse;
    mProcessorValues = values;
    mPendingLatency = values.latency;
    return kResultOk;
  }
  // Layout: an int32 version of 1, then four doubles in the order gain, polarity, latency,
  // program, the same order ReadValues expects.
  tresult getState(IBStream* state) override {
    if (state == nullptr) return kInvalidArgument;
    int32 version = 1;
    state->write(&version, sizeof(version), nullptr);
    for (ParamID id : {kGain, kPolarity, kLatency, kProgram}) {
      double value = mProcessorValues[id];
      state->write(&value, sizeof(value), nullptr);
    }
    return kResultOk;
  }

  // IAudioProcessor
  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override {
    // Accepts only one input and one output bus with the same arrangement, mono or stereo;
    // anything else leaves mArrangement unchanged.
    if (numIns != 1 || numOuts != 1 || inputs[0] != outputs[0] ||
        (inputs[0] != SpeakerArr::kMono && inputs[0] != SpeakerArr::kStereo)) {
      return kResultFalse;
    }
    mArrangement = inputs[0];
    return kResultTrue;
  }
  tresult getBusArrangement(BusDirection, int32 index, SpeakerArrangement& arrangement) override {
    if (index != 0) return kInvalidArgument;
    arrangement = mArrangement;
    return kResultTrue;
  }
  tresult canProcessSampleSize(int32 size) override {
    return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
  }
  // Reports the latency of the last activation, not a pending one.
  uint32 getLatencySamples() override { return static_cast<uint32>(mLatency); }
  tresult setupProcessing(ProcessSetup& setup) override {
    return setup.symbolicSampleSize == kSample32 || setup.symbolicSampleSize == kSample64 ? kResultOk : kResultFalse;
  }
  tresult setProcessing(TBool) override {
    ClearDelayLines();
    return kResultOk;
  }
  // Parameter changes are applied even when there is no audio, so a block with zero samples still
  // updates values.
  tresult process(ProcessData& data) override {
    ApplyChanges(data.inputParameterChanges);
    if (data.numSamples <= 0 || data.numInputs < 1 || data.numOutputs < 1) return kResultOk;
    if (data.symbolicSampleSize == kSample64) {
      Render(data.inputs[0].channelBuffers64, data.outputs[0].channelBuffers64, data);
    } else {
      Render(data.inputs[0].channelBuffers32, data.outputs[0].channelBuffers32, data);
    }
    return kResultOk;
  }
  uint32 getTailSamples() override { return kNoTail; }

  // IProcessContextRequirements
  uint32 getProcessContextRequirements() override { return 0; }

  // IEditController
  tresult setComponentState(IBStream* state) override {
    Values values;
    if (!ReadValues(state, values)) return kResultFalse;
    mControllerValues = values;
    return kResultOk;
  }
  tresult setControllerState(IBStream*) override { return kNotImplemented; }
  tresult getControllerState(IBStream*) override { return kNotImplemented; }
  int32 getParameterCount() override { return 4; }
  // Gain defaults to 1.0, that is 0 dB; the others default to 0. Latency's 1000 steps are one per
  // sample.
  tresult getParameterInfo(int32 index, ParameterInfo& info) override {
    static const ParamID kIds[] = {kGain, kPolarity, kLatency, kProgram};
    if (index < 0 || index >= 4) return kResultFalse;
    info = ParameterInfo{};
    info.id = kIds[index];
    info.flags = ParameterInfo::kCanAutomate;
    switch (info.id) {
      case kGain:
        SetText(info.title, "Gain");
        SetText(info.units, "dB");
        info.defaultNormalizedValue = 1.0;
        break;
      case kPolarity:
        SetText(info.title, "Polarity");
        info.stepCount = 1;
        info.flags |= ParameterInfo::kIsList;
        break;
      case kLatency:
        SetText(info.title, "Latency");
        SetText(info.units, "smp");
        info.stepCount = kMaxLatency;
        break;
      default:
        SetText(info.title, "Program");
        info.stepCount = kProgramCount - 1;
        info.flags |= ParameterInfo::kIsList | ParameterInfo::kIsProgramChange;
        break;
    }
    return kResultOk;
  }
  // Gain shows one decimal ("-30.0"), latency a whole number; polarity and program are shown by
  // rounding the value to their list entries.
  tresult getParamStringByValue(ParamID id, ParamValue normalized, String128 string) override {
    if (!IsParameter(id)) return kResultFalse;
    const double plain = ToPlain(id, normalized);
    switch (id) {
      case kPolarity: SetText(string, plain > 0 ? "Inverted" : "Normal"); break;
      case kProgram: SetText(string, kPrograms[static_cast<int>(plain)].name); break;
      default: {
        char text[32];
        std::snprintf(text, sizeof(text), id == kGain ? "%.1f" : "%.0f", plain);
        SetText(string, text);
      }
    }
    return kResultTrue;
  }
  // For list parameters each entry's display text is compared first: "Flip" matches plain 2,
  // normalised 1.0. Text matching no entry falls through to the numeric parse, so "1" also works
  // for polarity.
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue& normalized) override {
    if (!IsParameter(id)) return kResultFalse;
    const std::string text = ConvertUtf16ToUtf8(string, 128);
    if (id == kPolarity || id == kProgram) {
      for (double plain = 0; plain <= ToPlain(id, 1.0); ++plain) {
        String128 candidate;
        getParamStringByValue(id, ToNormalized(id, plain), candidate);
        if (ConvertUtf16ToUtf8(candidate, 128) == text) {
          normalized = ToNormalized(id, plain);
          return kResultTrue;
        }
      }
    }
    double plain = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), plain);
    // The whole text must be a number; the result is clamped by ToNormalized, so a gain of -80
    // becomes 0.
    if (error != std::errc() || end != text.data() + text.size()) return kResultFalse;
    normalized = ToNormalized(id, plain);
    return kResultTrue;
  }
  ParamValue normalizedParamToPlain(ParamID id, ParamValue normalized) override { return ToPlain(id, normalized); }
  ParamValue plainParamToNormalized(ParamID id, ParamValue plain) override { return ToNormalized(id, plain); }
  ParamValue getParamNormalized(ParamID id) override { return IsParameter(id) ? mControllerValues[id] : 0.0; }
  // A program sets gain and polarity together and asks the host to reread values; a latency change
  // is stored as pending and the host is asked to restart, and the new latency takes effect at the
  // next activation.
  tresult setParamNormalized(ParamID id, ParamValue value) override {
    if (!IsParameter(id)) return kResultFalse;
    if (id == kProgram) {
      mControllerValues.ApplyProgram(value);
      if (mHandler != nullptr) mHandler->restartComponent(kParamValuesChanged);
    } else {
      mControllerValues[id] = value;
    }
    if (id == kLatency) {
      mPendingLatency = value;
      if (mHandler != nullptr) mHandler->restartComponent(kLatencyChanged);
    }
    return kResultTrue;
  }
  // The new handler gets its reference before the old one is released, so passing the same handler
  // again keeps it alive.
  tresult setComponentHandler(IComponentHandler* handler) override {
    if (handler != nullptr) handler->addRef();
    if (mHandler != nullptr) mHandler->release();
    mHandler = handler;
    return kResultTrue;
  }
  IPlugView* createView(FIDString) override { return nullptr; }

  // IUnitInfo
  int32 getUnitCount() override { return 1; }
  // One root unit tied to the program list, so hosts can offer the three programs.
  tresult getUnitInfo(int32 index, UnitInfo& info) override {
    if (index != 0) return kResultFalse;
    info = UnitInfo{kRootUnitId, kNoParentUnitId, {}, kProgramList};
    SetText(info.name, "Root");
    return kResultTrue;
  }
  int32 getProgramListCount() override { return 1; }
  tresult getProgramListInfo(int32 index, ProgramListInfo& info) override {
    if (index != 0) return kResultFalse;
    info = ProgramListInfo{kProgramList, {}, kProgramCount};
    SetText(info.name, "Programs");
    return kResultTrue;
  }
  tresult getProgramName(ProgramListID list, int32 index, String128 name) override {
    if (list != kProgramList || index < 0 || index >= kProgramCount) return kResultFalse;
    SetText(name, kPrograms[index].name);
    return kResultTrue;
  }
  tresult getProgramInfo(ProgramListID, int32, CString, String128) override { return kResultFalse; }
  tresult hasProgramPitchNames(ProgramListID, int32) override { return kResultFalse; }
  tresult getProgramPitchName(ProgramListID, int32, int16, String128) override { return kResultFalse; }
  UnitID getSelectedUnit() override { return kRootUnitId; }
  tresult selectUnit(UnitID) override { return kResultTrue; }
  tresult getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&) override { return kResultFalse; }
  tresult setUnitProgramData(int32, int32, IBStream*) override { return kNotImplemented; }

private:
  ~FakeEffect() = default;

  // Fails on a null stream, a short read, a version other than 1 or a value outside 0..1; NaN
  // fails too, since both comparisons are false. Values may be partly written on failure, so
  // callers pass a temporary.
  static bool ReadValues(IBStream* state, Values& values) {
    if (state == nullptr) return false;
    int32 version = 0;
    int32 read = 0;
    state->read(&version, sizeof(version), &read);
    if (read != sizeof(version) || version != 1) return false;
    for (ParamID id : {kGain, kPolarity, kLatency, kProgram}) {
      double value = 0;
      state->read(&value, sizeof(value), &read);
      if (read != sizeof(value) || !(value >= 0.0 && value <= 1.0)) return false;
      values[id] = value;
    }
    return true;
  }

  // Only the last point of each queue is used, so the whole block runs with the final value. An
  // empty queue is asked for point -1 and is skipped unless getPoint returns kResultTrue.
  void ApplyChanges(IParameterChanges* changes) {
    if (changes == nullptr) return;
    for (int32 i = 0; i < changes->getParameterCount(); ++i) {
      IParamValueQueue* queue = changes->getParameterData(i);
      int32 offset = 0;
      ParamValue value = 0;
      if (queue == nullptr || !IsParameter(queue->getParameterId()) ||
          queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultTrue) {
        continue;
      }
      if (queue->getParameterId() == kProgram) {
        mProcessorValues.ApplyProgram(value);
      } else {
        mProcessorValues[queue->getParameterId()] = value;
      }
      // Processor and controller share mPendingLatency, so the newest change from either side wins
      // at activation.
      if (queue->getParameterId() == kLatency) mPendingLatency = value;
    }
  }

  // Rewinding the write position along with zeroing keeps the read position consistent with the
  // cleared lines.
  void ClearDelayLines() {
    for (auto& line : mDelayLines) std::fill(line.begin(), line.end(), 0.0);
    mWritePos = 0;
  }

  template <class Sample>
  void Render(Sample** inputs, Sample** outputs, ProcessData& data) {
    const double gainDb = ToPlain(kGain, mProcessorValues.gain);
    // Gain 0.5 gives -30 dB, about 0.0316 linear; polarity 0.5 or more negates it.
    const double gain = (mProcessorValues.polarity >= 0.5 ? -1.0 : 1.0) * std::pow(10.0, gainDb / 20.0);
    // Uses no more channels than either bus reports or than there are delay lines.
    const int channels = std::min({data.inputs[0].numChannels, data.outputs[0].numChannels, kMaxChannels});
    const int size = kMaxLatency + 1;
    int pos = mWritePos;
    for (int32 i = 0; i < data.numSamples; ++i) {
      for (int c = 0; c < channels; ++c) {
        std::vector<double>& line = mDelayLines[static_cast<size_t>(c)];
        // The sample is written before it is read, so a latency of 0 returns the current input.
        // With pos 5 and latency 10, readPos is (5 - 10 + 1001) % 1001 = 996, ten frames back.
        line[static_cast<size_t>(pos)] = inputs[c][i];
        const int readPos = (pos - mLatency + size) % size;
        outputs[c][i] = static_cast<Sample>(line[static_cast<size_t>(readPos)] * gain);
      }
      pos = (pos + 1) % size;
    }
    // The position is kept between blocks so the delay runs on without a gap.
    mWritePos = pos;
    // The output can be nonzero, so no channel is marked silent.
    data.outputs[0].silenceFlags = 0;
  }

  IComponentHandler* mHandler = nullptr;
  SpeakerArrangement mArrangement = SpeakerArr::kStereo;
  Values mControllerValues;
  Values mProcessorValues;
  // Normalised, as received from setState, setParamNormalized or the processor's parameter
  // changes.
  double mPendingLatency = 0.0;
  // Plain samples, fixed from one activation to the next.
  int mLatency = 0;
  std::array<std::vector<double>, kMaxChannels> mDelayLines;
  int mWritePos = 0;
};

// Casting through IAudioProcessor picks one FUnknown base out of the several the class inherits.
FUnknown* CreateFakeEffect(void*) { return static_cast<IAudioProcessor*>(new FakeEffect); }

}  // namespace

bool InitModule() { return true; }
bool DeinitModule() { return true; }

// Later calls return the same factory with an added reference; the first call creates it and
// registers the single effect class, whose class info is static so it outlives this call.
extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* GetPluginFactory() {
  if (gPluginFactory != nullptr) {
    gPluginFactory->addRef();
    return gPluginFactory;
  }
  static const PFactoryInfo factoryInfo("Fake Vendor", "https://example.invalid",
                                        "info@example.invalid", PFactoryInfo::kUnicode);
  gPluginFactory = new CPluginFactory(factoryInfo);
  static const PClassInfo2 classInfo(FUID(0x46414B45, 0x45464645, 0x43540000, 0x00000001).toTUID(),
                                     PClassInfo::kManyInstances, kVstAudioEffectClass, "Fake Effect",
                                     0, "Fx|Delay", nullptr, "1.0.0", "VST 3.7.2");
  gPluginFactory->registerClass(&classInfo, &CreateFakeEffect, nullptr);
  return gPluginFactory;
}
