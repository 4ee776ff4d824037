#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "BypassDelay.h"
#include "Config.h"
#include "IByteChunk.h"
#include "IEditorView.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"
#include "ParamChangeQueue.h"
#include "RestoreScope.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "pluginterfaces/ivstcomponent.h"
#include "pluginterfaces/ivsteditcontroller.h"
#include "pluginterfaces/ivsthostapplication.h"
#include "pluginterfaces/ivstparameterchanges.h"
#include "pluginterfaces/ivstunits.h"
#include "sdk/FUnknownObject.h"

namespace iplug
{

class IPlugVST3View;
class RunLoopHandler;

// The plug-in base of the VST3 build: one object that is the host's component (buses, state,
// processing) and its edit controller (parameters, presets) at once, on top of the framework's
// common API and its processor. Its definitions are split by concern: IPlugVST3.cpp (lifetime,
// threads, host notifications), IPlugVST3Processor.cpp, IPlugVST3Controller.cpp and
// IPlugVST3State.cpp.
//
// Parameters: the plug-in's parameters keep their index as id (0 .. NParams() - 1); the
// framework adds the host's bypass switch (kBypassParamId) and, when the plug-in has presets,
// the preset list (kPresetParamId), which is also the id of the one program list. The preset
// list is a program-change list that hosts do not automate.
//
// Programs: a program value from the host (setParamNormalized or a block's queue) recalls its
// preset when it differs from the preset selected, or when some value has moved since that
// preset was chosen or a state restored. So a host that sends the selected program again after
// a restore recalls nothing over the restored values (values that it sends again unchanged, in
// single precision or not, move nothing), while a user who edits and then chooses the selected
// program again gets its values back. Restores of all values (preset recalls, component states)
// never overlap: a user-interface thread waits for one in progress, the audio thread never
// waits and applies its program at the next block instead, so that quick program changes
// through both ways end on one whole preset.
//
// Component state: the parameter values and the selected preset as SerializeState writes them.
// A state of the values alone (an earlier version's) selects the preset whose values it holds,
// or the first. Bytes that follow the state in the host's stream are left unread. Controller
// state: the host bypass switch and the selected preset: kControllerStateTag, one byte 0 or 1,
// and the preset's index as a 32-bit little-endian integer.
//
// Threads, as a VST3 host uses them:
//   user interface: initialize, terminate, the controller and unit calls (setParamNormalized,
//                   setState and setComponentState may come while a block is processed),
//                   editor edits, the idle timer;
//   set-up:         bus arrangements, setupProcessing, setActive, setProcessing (some hosts
//                   call it on their audio thread, between blocks); the host never processes
//                   a block meanwhile;
//   audio:          process.
// Every member that two of them touch is atomic or handed over. While a thread is inside
// process(), what the plug-in reports from there takes another way: an edit goes to the
// block's output parameter changes instead of the component handler, a restart request and
// every editor notification (OnParamChangeUI, SendParameterValueFromDelegate) wait for the
// idle timer, which runs them on the user-interface thread; so does a notice of every value
// that a block brings, for hosts that send automation with the blocks alone. Editor notifications from any
// other thread that is not the user-interface thread (a host restoring state on a thread of its
// own) become one resend of every value at the next idle tick. The user-interface thread is the
// one that called initialize; before that, every thread outside process() counts as it.
//
// Run loop: the idle timer runs on the run loop of the initialize context, else on the one the
// factory received through setHostContext, else, while the editor's view is attached, on the
// run loop of the view's frame. Without a run loop nothing drives OnIdle, and the deferred
// restarts and editor notifications wait.
//
// Editor: createView("editor") gives an IPlugVST3View when the plug-in has an editor (a
// graphics hook). The corner handle's resize requests and the host's context menu for a
// parameter go through the view that is attached.
class IPlugVST3
  : public IPlugAPIBase,
    public IPlugProcessor,
    public Steinberg::FUnknownObject<Steinberg::Vst::IComponent, Steinberg::Vst::IAudioProcessor,
                                     Steinberg::Vst::IEditController,
                                     Steinberg::Vst::IProcessContextRequirements,
                                     Steinberg::Vst::IUnitInfo>
{
public:
  static constexpr Steinberg::Vst::ParamID kBypassParamId = 0x10000;
  static constexpr Steinberg::Vst::ParamID kPresetParamId = 0x10001;
  static constexpr const char* kBypassParamTitle = "Host Bypass";
  static constexpr const char* kPresetParamTitle = "Preset";
  static constexpr const char* kProgramListName = "Factory Presets";
  static constexpr char kControllerStateTag[4] = {'C', 't', 'l', '1'};
  static constexpr int kControllerStateSize = 9;
  // Editor notifications that fit between two idle ticks; more are replaced by a resend of
  // every value at the next tick.
  static constexpr int kEditorQueuePerParam = 16;

  // Starts with one reference, stereo in and out (or the configuration nearest to it), both
  // buses active, host bypass off.
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  // Stores the latency and, when the host gave a component handler, tells it
  // (restartComponent(kLatencyChanged); from inside process() at the next idle tick).
  void SetLatency(int latency) override;
  // Editor edits reaching the host: beginEdit, performEdit and endEdit on the component
  // handler; from inside process(), the value goes to the block's output parameter changes.
  void BeginInformHostOfParamChange(int idx) override;
  void InformHostOfParamChange(int idx, double normalizedValue) override;
  void EndInformHostOfParamChange(int idx) override;
  // The editor side now, or from inside process() at the next idle tick.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // ---- The editor and its view (user-interface thread) ----

  // Keeps the size of the editor that closes for the next view.
  void CloseWindow() override;
  void EditorResizeFromUI(int width, int height, float scale) override;
  // Asked of the host through the attached view; applied at once without one.
  void RequestEditorResize(int width, int height, float scale) override;
  // The host's menu for the parameter (IComponentHandler3), at the point in the attached
  // view; nothing when the host offers none.
  void PopupHostContextMenuForParam(int paramIdx, float x, float y) override;
  // The open editor's size, else the one kept from its last opening (at first the
  // configuration's design size at draw scale 1, within the configuration's limits).
  EditorSize GetEditorSize() const;
  // The view attached to a host's window; set by the view itself.
  IPlugVST3View* GetAttachedView() const { return mAttachedView; }
  void SetAttachedView(IPlugVST3View* pView) { mAttachedView = pView; }
  // The run loop that the idle timer runs on; nullptr when none.
  Steinberg::Linux::IRunLoop* GetRunLoop() const { return mRunLoop; }
  // An attached view's run loop: drives the idle timer until DetachViewRunLoop when no
  // other run loop does.
  void AttachViewRunLoop(Steinberg::Linux::IRunLoop* runLoop);
  void DetachViewRunLoop();

  // IPluginBase, shared by component and controller. A second initialize while initialised
  // answers kResultOk and changes nothing; terminate may be called any number of times.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult terminate() override;

  // IComponent
  Steinberg::tresult getControllerClassId(Steinberg::TUID classId) override;
  Steinberg::tresult setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 getBusCount(Steinberg::Vst::MediaType type,
                               Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                    Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                 Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult setActive(Steinberg::TBool state) override;
  Steinberg::tresult setState(Steinberg::IBStream* state) override;
  Steinberg::tresult getState(Steinberg::IBStream* state) override;

  // IAudioProcessor
  Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                        Steinberg::int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs,
                                        Steinberg::int32 numOuts) override;
  Steinberg::tresult getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                       Steinberg::Vst::SpeakerArrangement& arrangement) override;
  Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 getLatencySamples() override;
  Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 getTailSamples() override;

  // IEditController
  Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult setControllerState(Steinberg::IBStream* state) override;
  Steinberg::tresult getControllerState(Steinberg::IBStream* state) override;
  Steinberg::int32 getParameterCount() override;
  Steinberg::tresult getParameterInfo(Steinberg::int32 paramIndex,
                                      Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult getParamStringByValue(Steinberg::Vst::ParamID id,
                                           Steinberg::Vst::ParamValue valueNormalized,
                                           Steinberg::Vst::String128 string) override;
  Steinberg::tresult getParamValueByString(Steinberg::Vst::ParamID id,
                                           Steinberg::Vst::TChar* string,
                                           Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue normalizedParamToPlain(
    Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id,
                                        Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  Steinberg::IPlugView* createView(Steinberg::FIDString name) override;

  // IProcessContextRequirements: nothing of the host's transport is needed.
  Steinberg::uint32 getProcessContextRequirements() override;

  // IUnitInfo: the root unit and, with presets, one program list of the factory presets.
  Steinberg::int32 getUnitCount() override;
  Steinberg::tresult getUnitInfo(Steinberg::int32 unitIndex,
                                 Steinberg::Vst::UnitInfo& info) override;
  Steinberg::int32 getProgramListCount() override;
  Steinberg::tresult getProgramListInfo(Steinberg::int32 listIndex,
                                        Steinberg::Vst::ProgramListInfo& info) override;
  Steinberg::tresult getProgramName(Steinberg::Vst::ProgramListID listId,
                                    Steinberg::int32 programIndex,
                                    Steinberg::Vst::String128 name) override;
  Steinberg::tresult getProgramInfo(Steinberg::Vst::ProgramListID listId,
                                    Steinberg::int32 programIndex,
                                    Steinberg::Vst::CString attributeId,
                                    Steinberg::Vst::String128 attributeValue) override;
  Steinberg::tresult hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                          Steinberg::int32 programIndex) override;
  Steinberg::tresult getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                         Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                         Steinberg::Vst::String128 name) override;
  Steinberg::Vst::UnitID getSelectedUnit() override;
  Steinberg::tresult selectUnit(Steinberg::Vst::UnitID unitId) override;
  Steinberg::tresult getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                  Steinberg::int32 busIndex, Steinberg::int32 channel,
                                  Steinberg::Vst::UnitID& unitId) override;
  Steinberg::tresult setUnitProgramData(Steinberg::int32 listOrUnitId,
                                        Steinberg::int32 programIndex,
                                        Steinberg::IBStream* data) override;

protected:
  // OnParamChangeUI now, or from inside process() at the next idle tick.
  void DeliverParamChangeUI(int paramIdx, EParamSource source) override;
  // The FUnknown and IPluginBase ids answer with the IComponent part.
  void* InterfaceFor(const Steinberg::TUID iid) override;

private:
  // ---- Lifetime and threads (IPlugVST3.cpp) ----

  // Whether the calling thread is inside this object's process().
  bool IsProcessingThread() const;
  // Whether the calling thread may touch the editor: the thread of initialize, or any thread
  // before initialize.
  bool IsUserInterfaceThread() const;
  // Queues an editor notification for the idle tick.
  void HandEditorValueOver(int paramIdx, double normalizedValue);
  // restartComponent now, or at the next idle tick when called from inside process().
  void RequestRestart(Steinberg::int32 flags);
  // restartComponent at the next idle tick: for requests that arise inside a host call during
  // which the host must not be called back (a program or a restored selection).
  void RequestRestartAtIdle(Steinberg::int32 flags);
  // The idle tick: deferred restarts, then the editor notifications from process(), then OnIdle.
  void OnIdleTimer();
  // Runs the idle timer on runLoop when none runs yet; the view's frame of an editor may offer
  // one too. Takes a reference to the run loop.
  void AttachRunLoop(Steinberg::Linux::IRunLoop* runLoop);
  void ReleaseRunLoop();
  void ReleaseHostObjects();

  // ---- Processor (IPlugVST3Processor.cpp) ----

  // Channels of the current arrangement of a direction.
  int NArrangedChannels(ERoute route) const;
  // Makes the channel configuration nearest to nIn/nOut the arrangement; keeps the current
  // one when no configuration has a mono or stereo arrangement on both sides.
  void SelectArrangement(int nIn, int nOut);
  // The framework's channel connections from the arrangement and the bus activation: at every
  // arrangement, activation and process set-up, so that a plug-in driven through the core
  // API alone keeps the connections it made.
  void UpdateChannelConnections();
  void ResizeBypassDelay();
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
  void ProcessAudio(Steinberg::Vst::ProcessData& data);
  // Zeros in every output channel that the host gave, and the silence flags set: a block
  // before a process set-up, or for an output bus that the host has deactivated.
  void OutputSilence(Steinberg::Vst::ProcessData& data);
  sample* ConvertBuffer(ERoute route, int channel);

  // ---- Controller, parameters and programs (IPlugVST3Controller.cpp) ----

  bool HasPresetList() const { return NPresets() > 0; }
  bool IsKnownParamId(Steinberg::Vst::ParamID id) const;
  int PresetFromNormalized(double normalized) const;
  double NormalizedFromPreset(int presetIdx) const;
  // Recalls the preset unless it is the one selected and no value has moved since it was;
  // true when it was recalled. The caller holds the restore turn.
  bool RecallProgram(int presetIdx);
  // RecallProgram, waiting for its turn among the restores (RestoreScope).
  bool SelectProgram(int presetIdx);
  // Audio thread: SelectProgram when no other restore is in progress, else at the next block.
  void SelectProgramFromBlock(int presetIdx);
  // Keeps the values as they are now, when a preset has been chosen or a state restored. The
  // caller holds the restore turn.
  void MarkValuesOfSelection();
  // Whether some value has moved since MarkValuesOfSelection by more than a host's single-
  // precision rounding.
  bool ValuesMovedSinceSelection() const;
  // The plain value of a normalised value from the host, on the parameter's step when the
  // host's single-precision rounding is all that moved it off the step.
  static double HostPlainValue(const IParam& param, double normalized);

  // ---- State (IPlugVST3State.cpp) ----

  // Reads the component state from the stream's position into chunk: its values, all finite,
  // and as many of the bytes after them as its selection takes; false for anything else.
  bool ReadComponentState(Steinberg::IBStream* state, IByteChunk& chunk);
  // Gives the stream back the bytes of chunk read beyond stateEnd: they are not this state's.
  static void LeaveUnread(Steinberg::IBStream* state, const IByteChunk& chunk, int stateEnd);

  // Any thread.
  // Restart flags waiting for the idle timer.
  std::atomic<Steinberg::int32> mPendingRestartFlags{0};
  // The thread inside process() while it runs; no thread otherwise.
  std::atomic<std::thread::id> mProcessingThread{};
  // Editor notifications from inside process(): pushed by the audio thread, drained by the idle
  // timer on the user-interface thread.
  ParamChangeQueue mEditorQueue;
  // Editor notifications came from a thread that is neither: the idle timer resends every value.
  std::atomic<bool> mEditorResendPending{false};
  // The thread that called initialize; no thread before.
  std::atomic<std::thread::id> mUIThread{};
  // A restore of all values is in progress on some thread.
  std::atomic<bool> mRestoring{false};
  // A program from a block that met another restore in progress, for the next block; -1: none.
  std::atomic<int> mDeferredProgram{-1};
  // The normalised values when the selected preset was chosen or a state restored; written and
  // read only by a thread that holds the restore turn (mRestoring), which hands it over.
  std::vector<double> mValuesOfSelection;

  // User-interface thread; each pointer holds one reference.
  bool mInitialized = false;
  Steinberg::Vst::IHostApplication* mHostApplication = nullptr;
  // Set on the user-interface thread; set-up calls read it too (a latency report).
  std::atomic<Steinberg::Vst::IComponentHandler*> mComponentHandler{nullptr};
  // Per parameter: an editor gesture (BeginInform .. EndInform) is open. Written by the
  // user-interface thread; read by whichever thread reports an edit (a solo that a state
  // restored on a host's own thread releases).
  std::vector<std::atomic<bool>> mEditOpen;
  Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
  RunLoopHandler* mIdleTimer = nullptr;
  // mRunLoop is the attached view's.
  bool mRunLoopFromView = false;
  IPlugVST3View* mAttachedView = nullptr;
  // The editor's size when it last closed.
  EditorSize mEditorSize;

  // Set-up thread; read by process() and by the controller on the user-interface thread.
  std::atomic<Steinberg::Vst::SpeakerArrangement> mArrangement[2] = {};
  std::atomic<bool> mBusActive[2] = {true, true};
  // A process set-up has succeeded: the signal path is sized and ProcessBlock may run.
  std::atomic<bool> mSetUp{false};
  // Sized on the set-up thread, used by the audio thread; never both at once. 32-bit blocks in
  // double: (inputs + outputs) channels of GetBlockSize() samples.
  std::vector<sample> mConvertBuffer;
  // The host bypass path, sized for latency + block size.
  BypassDelay mBypassDelay;
  // Per direction, the channel pointers of the current chunk; sized in the constructor.
  std::vector<sample*> mChunkPointers[2];

  // Audio thread: the current block's output parameter changes, null outside process().
  Steinberg::Vst::IParameterChanges* mOutputChanges = nullptr;
};

} // namespace iplug
