// One plug-in instance driven through the call sequence of a real host: creation by class id,
// initialize, the controller and processor interfaces, buses and arrangements, process set-up,
// activation, blocks with parameter queues, state, and teardown with the last release.
//
//   PluginModule module(bundlePath);
//   PluginInstance plugin(module, module.FindAudioEffect().cid);
//   plugin.Configure({.sampleRate = 48000, .maxBlockSize = 512});
//   plugin.Activate();                                  // latency known from here on
//   plugin.Process(inputs, outputs, 512);
//   EXPECT_EQ(plugin.Close(), 0u);                      // every reference given back
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ComponentHandler.h"
#include "HostApplication.h"
#include "ParameterChanges.h"
#include "PluginModule.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "pluginterfaces/ivsteditcontroller.h"
#include "pluginterfaces/ivstunits.h"

namespace vst3host {

struct BusDescription {
  std::string name;
  Steinberg::int32 channelCount;
  Steinberg::int32 busType;
  Steinberg::uint32 flags;
};

struct ParameterDescription {
  Steinberg::Vst::ParamID id;
  std::string title;
  std::string shortTitle;
  std::string units;
  Steinberg::int32 stepCount;
  double defaultNormalized;
  Steinberg::int32 unitId;
  Steinberg::int32 flags;
};

struct UnitDescription {
  Steinberg::Vst::UnitID id;
  Steinberg::Vst::UnitID parentId;
  std::string name;
  Steinberg::Vst::ProgramListID programListId;
};

struct ProgramList {
  Steinberg::Vst::ProgramListID id;
  std::string name;
  std::vector<std::string> programNames;
};

// The component's and the controller's state bytes, as a host saves them.
struct PluginState {
  std::vector<std::uint8_t> component;
  std::vector<std::uint8_t> controller;
};

struct ProcessConfig {
  double sampleRate = 48000.0;
  Steinberg::int32 maxBlockSize = 1024;
  Steinberg::int32 sampleSize = Steinberg::Vst::kSample32;
  Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
  Steinberg::int32 inputChannels = 2;  // of the main input bus: 1 mono, 2 stereo
  Steinberg::int32 outputChannels = 2;
};

struct InstanceOptions {
  std::string hostName = "Veltoran test host";
  // setComponentHandler after initialize (the SDK's validator never gives one).
  bool connectComponentHandler = true;
  // Hands the component's state to setComponentState after creation, as wrappers do.
  bool syncControllerFromComponent = true;
};

class PluginInstance {
public:
  // Creates class `classId` of the module's factory and brings it to the initialized state;
  // throws HostError with the step that failed. The module must outlive the instance.
  PluginInstance(PluginModule& module, const Steinberg::FUID& classId,
                 const InstanceOptions& options = {});
  // Closes the instance if Close has not been called.
  ~PluginInstance();

  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // Borrowed interfaces, valid until Close. The unit information may be null.
  Steinberg::Vst::IComponent* GetComponent() const { return mComponent; }
  Steinberg::Vst::IAudioProcessor* GetProcessor() const { return mProcessor; }
  Steinberg::Vst::IEditController* GetController() const { return mController; }
  Steinberg::Vst::IUnitInfo* GetUnitInfo() const { return mUnitInfo; }
  HostApplication& GetHostApplication() { return mHostApplication; }
  ComponentHandler& GetComponentHandler() { return mComponentHandler; }

  // Buses and parameters as the plug-in describes them.
  std::vector<BusDescription> GetBuses(Steinberg::Vst::MediaType type,
                                       Steinberg::Vst::BusDirection direction) const;
  std::vector<ParameterDescription> GetParameters() const;
  // By title: exact first, then ignoring case; then by short title the same way.
  std::optional<ParameterDescription> FindParameter(std::string_view title) const;
  // The parameter flagged kIsProgramChange.
  std::optional<ParameterDescription> FindProgramChangeParameter() const;
  std::vector<UnitDescription> GetUnits() const;
  std::vector<ProgramList> GetProgramLists() const;
  // The program list that a program-change parameter selects from: its unit's list, else the
  // list with the parameter's id, else the only list.
  std::optional<ProgramList> FindProgramList(const ParameterDescription& programChange) const;

  double NormalizedToPlain(Steinberg::Vst::ParamID id, double normalized) const;
  double PlainToNormalized(Steinberg::Vst::ParamID id, double plain) const;
  double GetNormalized(Steinberg::Vst::ParamID id) const;
  // getParamStringByValue; nothing when the plug-in has no text for the value.
  std::optional<std::string> GetValueText(Steinberg::Vst::ParamID id, double normalized) const;
  // getParamValueByString; nothing when the plug-in does not recognise the text.
  std::optional<double> GetValueFromText(Steinberg::Vst::ParamID id, std::string_view text) const;

  // Host automation: setParamNormalized now, and the same value at offset 0 of the next block.
  Steinberg::tresult SetParameter(Steinberg::Vst::ParamID id, double normalized);
  // A point for the next block only; the controller is not told.
  void QueueParameterChange(Steinberg::Vst::ParamID id, double normalized,
                            Steinberg::int32 sampleOffset = 0);
  // The changes going out with the next block, and those the plug-in wrote in the last one.
  ParameterChanges& GetInputChanges() { return mInputChanges; }
  ParameterChanges& GetOutputChanges() { return mOutputChanges; }

  // Activates the main buses, sets the arrangements for the configured channel counts and
  // sets up processing. Only while inactive. Throws HostError when the plug-in refuses.
  void Configure(const ProcessConfig& config);
  const ProcessConfig& GetConfig() const { return mConfig; }

  // setActive(true), reads latency and tail, setProcessing(true). Throws HostError on refusal.
  void Activate();
  // setProcessing(false), setActive(false).
  void Deactivate();
  // The raw calls, for tests of the plug-in's own answers.
  Steinberg::tresult SetActive(bool active);
  Steinberg::tresult SetProcessing(bool processing);
  bool IsActive() const { return mActive; }
  bool IsProcessing() const { return mProcessing; }

  // As read after the last activation.
  Steinberg::uint32 GetLatency() const { return mLatency; }
  Steinberg::uint32 GetTailSamples() const { return mTailSamples; }

  // Acts on the restart flags the plug-in sent since the last call and returns them. A
  // latency change while active runs setProcessing(false), setActive(false), setActive(true),
  // reads the new latency and restores processing.
  Steinberg::int32 HandleRestartRequests();

  // One block of `numFrames` frames. The arrays hold the configured channel counts of the main
  // buses; the sample size must match the configuration. Edits the plug-in performed since the
  // last block and queued changes go with it. Returns process()'s result.
  Steinberg::tresult Process(float* const* inputs, float* const* outputs,
                             Steinberg::int32 numFrames);
  Steinberg::tresult Process(double* const* inputs, double* const* outputs,
                             Steinberg::int32 numFrames);
  // A block of 0 frames without bus arrays: delivers the queued parameter changes.
  Steinberg::tresult Flush();
  // Sent with every block; time advances by each block's frames.
  Steinberg::Vst::ProcessContext& GetProcessContext() { return mProcessContext; }

  // The component's getState, then the controller's; throws HostError on failure.
  PluginState SaveState();
  // The component's setState, setComponentState with the same bytes, then the controller's
  // state. Returns the first failing result (kNotImplemented counts as success for the
  // controller's own state).
  Steinberg::tresult LoadState(const PluginState& state);

  // setProcessing(false) and setActive(false) when needed, setComponentHandler(nullptr),
  // terminate, and releases every interface. Returns what the component's last release
  // returned: 0 when the plug-in was destroyed. Further calls return 0.
  Steinberg::uint32 Close();

private:
  // Channel pointers of every bus in turn, for one sample size. The main buses' pointers are
  // the caller's for each block; further buses read silence and write to a discard buffer.
  template <class Sample>
  struct BusChannels {
    std::vector<Sample*> inputs;
    std::vector<Sample*> outputs;
    std::vector<Sample> silence;
    std::vector<Sample> discard;
  };

  template <class Sample>
  BusChannels<Sample>& Channels() {
    if constexpr (std::is_same_v<Sample, float>) {
      return mChannels32;
    } else {
      return mChannels64;
    }
  }
  template <class Sample>
  void BuildBuses(const std::vector<Steinberg::int32>& inputCounts,
                  const std::vector<Steinberg::int32>& outputCounts);
  template <class Sample>
  Steinberg::tresult ProcessBlock(Sample* const* inputs, Sample* const* outputs,
                                  Steinberg::int32 numFrames);
  Steinberg::tresult RunProcess(Steinberg::Vst::ProcessData& data);
  void ForwardPendingEdits();

  // Owned by the host for the instance's whole life; the plug-in only borrows them.
  HostApplication mHostApplication;
  ComponentHandler mComponentHandler;
  ParameterChanges mInputChanges;
  ParameterChanges mOutputChanges;

  Steinberg::Vst::IComponent* mComponent = nullptr;
  Steinberg::Vst::IAudioProcessor* mProcessor = nullptr;
  Steinberg::Vst::IEditController* mController = nullptr;
  Steinberg::Vst::IUnitInfo* mUnitInfo = nullptr;
  Steinberg::Vst::IProcessContextRequirements* mContextRequirements = nullptr;

  bool mInitialized = false;
  bool mHandlerConnected = false;
  bool mActive = false;
  bool mProcessing = false;
  bool mClosed = false;
  ProcessConfig mConfig;
  bool mConfigured = false;
  Steinberg::uint32 mLatency = 0;
  Steinberg::uint32 mTailSamples = 0;

  // One AudioBusBuffers per audio bus, active or not.
  std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
  std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuses;
  BusChannels<float> mChannels32;
  BusChannels<double> mChannels64;
  Steinberg::Vst::ProcessContext mProcessContext{};
};

}  // namespace vst3host
