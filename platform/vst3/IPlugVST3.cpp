// IPlugVST3: lifetime, threads and what goes back to the host: reference counting,
// initialize and terminate, the run loop and its idle timer, restart requests, edits reported
// to the component handler and the hand-off of editor notifications from the audio thread.
#include "IPlugVST3.h"

#include <algorithm>
#include <cmath>

#include "IPlugVST3View.h"
#include "RunLoopHandler.h"
#include "pluginterfaces/ivstcontextmenu.h"
#include "sdk/CPluginFactory.h"

using namespace Steinberg;

namespace iplug
{

// The editor queue holds 16 notifications per parameter, and mEditOpen holds one flag per
// parameter; both are sized here so that the audio thread never allocates.
IPlugVST3::IPlugVST3(const InstanceInfo& info, const Config& config)
  : IPlugAPIBase(config)
  , IPlugProcessor(config)
  , mEditorQueue(NParams() * kEditorQueuePerParam)
  , mValuesOfSelection(static_cast<size_t>(NParams()))
  , mEditOpen(static_cast<size_t>(NParams()))
{
  (void)info;
  // Sized for each direction's largest channel count, so that process() only fills these pointers.
  for (const ERoute route : {kInput, kOutput})
    mChunkPointers[route].resize(static_cast<size_t>(MaxNChannels(route)), nullptr);
  SelectArrangement(2, 2);

  // Until the editor has been open: its design size at draw scale 1, within the
  // configuration's size limits.
  mEditorSize.width = GetEditorWidth();
  mEditorSize.height = GetEditorHeight();
  if (mEditorSize.width > 0 && mEditorSize.height > 0)
  {
    // The larger ratio wins, so that both minimums hold, and the scale is capped at 1: a design of
    // 800x600 with minimums 400x450 gives max(0.5, 0.75), so 0.75.
    mEditorSize.minScale = std::min(1.f, std::max(float(GetMinWidth()) / mEditorSize.width,
                                                  float(GetMinHeight()) / mEditorSize.height));
    // A design of 800x600 with maximums 1600x900 gives min(2, 1.5), so 1.5; the floor of 1 always
    // allows the design size.
    mEditorSize.maxScale = std::max(1.f, std::min(float(GetMaxWidth()) / mEditorSize.width,
                                                  float(GetMaxHeight()) / mEditorSize.height));
  }
  mEditorSize.pixelWidth = mEditorSize.width;
  mEditorSize.pixelHeight = mEditorSize.height;
}

// Also releases what a host that never called terminate left attached.
IPlugVST3::~IPlugVST3() { ReleaseHostObjects(); }

// ---- Threads ----

bool IPlugVST3::IsProcessingThread() const
{
  return mProcessingThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool IPlugVST3::IsUserInterfaceThread() const
{
  const std::thread::id uiThread = mUIThread.load(std::memory_order_relaxed);
  // A default id means initialize has not run yet, so every thread counts as the user-interface
  // thread.
  return uiThread == std::thread::id() || uiThread == std::this_thread::get_id();
}

void IPlugVST3::HandEditorValueOver(int paramIdx, double normalizedValue)
{
  // A full queue loses nothing for good: the idle tick then resends every value.
  mEditorQueue.Push(paramIdx, normalizedValue);
}

void IPlugVST3::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  const IParam* pParam = GetParam(paramIdx);
  if (!pParam)
    return;
  // Process thread: queued for the idle tick. User-interface thread: shown now. Any other thread:
  // a full resend at the idle tick.
  if (IsProcessingThread())
    HandEditorValueOver(paramIdx, normalized ? value : pParam->ToNormalized(value));
  else if (IsUserInterfaceThread())
    IPlugAPIBase::SendParameterValueFromDelegate(paramIdx, value, normalized);
  else
    mEditorResendPending.store(true, std::memory_order_release);
}

void IPlugVST3::DeliverParamChangeUI(int paramIdx, EParamSource source)
{
  const IParam* pParam = GetParam(paramIdx);
  if (pParam && IsProcessingThread())
    HandEditorValueOver(paramIdx, pParam->GetNormalized());
  else if (IsUserInterfaceThread())
    IPlugAPIBase::DeliverParamChangeUI(paramIdx, source);
  else
    mEditorResendPending.store(true, std::memory_order_release);
}

// ---- Reports to the host ----

void IPlugVST3::SetLatency(int latency)
{
  IPlugProcessor::SetLatency(latency);
  RequestRestart(Vst::kLatencyChanged);
}

void IPlugVST3::BeginInformHostOfParamChange(int idx)
{
  // From inside process() no gesture is opened; InformHostOfParamChange sends the value with the
  // block's output changes instead.
  if (IsProcessingThread() || !GetParam(idx))
    return;
  // Marks the gesture open, so that InformHostOfParamChange does not wrap its edit in a second
  // begin/end pair.
  mEditOpen[static_cast<size_t>(idx)].store(true, std::memory_order_relaxed);
  if (Vst::IComponentHandler* pHandler = mComponentHandler.load())
    pHandler->beginEdit(static_cast<Vst::ParamID>(idx));
}

void IPlugVST3::InformHostOfParamChange(int idx, double normalizedValue)
{
  if (!GetParam(idx))
    return;
  const Vst::ParamID id = static_cast<Vst::ParamID>(idx);
  if (IsProcessingThread())
  {
    // The component handler belongs to the user-interface thread: hand the value back with
    // the block instead.
    int32 queueIdx = 0;
    // mOutputChanges is null outside process() or when the host gave no output changes; the value
    // is then not reported.
    Vst::IParamValueQueue* pQueue =
      mOutputChanges ? mOutputChanges->addParameterData(id, queueIdx) : nullptr;
    int32 pointIdx = 0;
    // A single point at sample offset 0 of the block.
    if (pQueue)
      pQueue->addPoint(0, normalizedValue, pointIdx);
    return;
  }
  Vst::IComponentHandler* pHandler = mComponentHandler.load();
  if (!pHandler)
    return;
  // Hosts record an edit between beginEdit and endEdit; a change outside an editor gesture
  // (a solo the plug-in releases) gets a gesture of its own.
  const bool ownGesture = !mEditOpen[static_cast<size_t>(idx)].load(std::memory_order_relaxed);
  if (ownGesture)
    pHandler->beginEdit(id);
  pHandler->performEdit(id, normalizedValue);
  if (ownGesture)
    pHandler->endEdit(id);
}

void IPlugVST3::EndInformHostOfParamChange(int idx)
{
  if (IsProcessingThread() || !GetParam(idx))
    return;
  mEditOpen[static_cast<size_t>(idx)].store(false, std::memory_order_relaxed);
  if (Vst::IComponentHandler* pHandler = mComponentHandler.load())
    pHandler->endEdit(static_cast<Vst::ParamID>(idx));
}

void IPlugVST3::RequestRestart(int32 flags)
{
  if (IsProcessingThread())
    RequestRestartAtIdle(flags);
  else if (Vst::IComponentHandler* pHandler = mComponentHandler.load())
    pHandler->restartComponent(flags);
}

void IPlugVST3::RequestRestartAtIdle(int32 flags)
{
  // fetch_or merges the flags of several requests until the idle tick sends them in one call.
  mPendingRestartFlags.fetch_or(flags, std::memory_order_relaxed);
}

void IPlugVST3::OnIdleTimer()
{
  // The exchange takes and clears the flags in one step, so that a request made meanwhile waits
  // for the next tick and is not lost.
  const int32 flags = mPendingRestartFlags.exchange(0, std::memory_order_relaxed);
  Vst::IComponentHandler* pHandler = mComponentHandler.load();
  if (flags != 0 && pHandler)
    pHandler->restartComponent(flags);

  // When some notifications were lost or came from a thread of the host's own, every current
  // value is shown instead of the rest.
  const bool resend = mEditorResendPending.exchange(false, std::memory_order_acquire);
  const bool lost = mEditorQueue.TakeOverflow() || resend;
  // The queue is drained even when a full resend follows, so that stale entries are not shown at
  // the next tick.
  for (ParamChangeQueue::Entry entry; mEditorQueue.Pop(entry);)
  {
    if (!lost)
      IPlugAPIBase::SendParameterValueFromDelegate(entry.mParamIdx, entry.mValue, true);
  }
  if (lost)
    SendCurrentParamValuesFromDelegate();

  // The framework's own timer work runs after the host and editor have been brought up to date.
  OnTimer();
}

// ---- FUnknown ----

void* IPlugVST3::InterfaceFor(const TUID iid)
{
  // IComponent and IEditController both derive from IPluginBase, so a direct cast would be
  // ambiguous; the IComponent part answers.
  if (UidEqual(iid, Steinberg::IPluginBase::iid))
    return static_cast<Vst::IComponent*>(this);
  return FUnknownObject::InterfaceFor(iid);
}

// ---- IPluginBase ----

tresult IPlugVST3::initialize(FUnknown* context)
{
  // Turns a repeated initialize into a no-op, so that host objects are not queried and referenced
  // twice.
  if (mInitialized)
    return kResultOk;
  mInitialized = true;
  // The thread that initializes becomes the user-interface thread for every later thread check.
  mUIThread.store(std::this_thread::get_id(), std::memory_order_relaxed);

  Linux::IRunLoop* pContextRunLoop = nullptr;
  if (context)
  {
    void* pQueried = nullptr;
    // queryInterface hands over a reference; mHostApplication keeps it until ReleaseHostObjects.
    if (context->queryInterface(Vst::IHostApplication::iid, &pQueried) == kResultOk)
      mHostApplication = static_cast<Vst::IHostApplication*>(pQueried);
    if (context->queryInterface(Linux::IRunLoop::iid, &pQueried) == kResultOk)
      pContextRunLoop = static_cast<Linux::IRunLoop*>(pQueried);
  }
  // Hosts built like the SDK's offer their run loop to the factory only.
  if (pContextRunLoop)
  {
    AttachRunLoop(pContextRunLoop);
    // AttachRunLoop took a reference of its own, so the queried one is given back.
    pContextRunLoop->release();
  }
  else if (gPluginFactory)
    AttachRunLoop(gPluginFactory->GetHostRunLoop());

  // Takes the restore turn that MarkValuesOfSelection requires, so that the values after the reset
  // become the baseline that later program changes are compared with.
  OnParamReset(kReset);
  const RestoreScope restore(mRestoring);
  MarkValuesOfSelection();
  return kResultOk;
}

tresult IPlugVST3::terminate()
{
  ReleaseHostObjects();
  // Clearing the flag lets a later initialize attach host objects again.
  mInitialized = false;
  return kResultOk;
}

void IPlugVST3::AttachRunLoop(Linux::IRunLoop* runLoop)
{
  // The first run loop attached wins; a later one is ignored until ReleaseRunLoop.
  if (!runLoop || mRunLoop)
    return;
  runLoop->addRef();
  mRunLoop = runLoop;
  mIdleTimer = new RunLoopHandler(nullptr, [this] { OnIdleTimer(); });
  // When registration fails the timer object is released, but the run loop stays held until
  // ReleaseRunLoop.
  if (mRunLoop->registerTimer(mIdleTimer, kIdleTimerPeriodMs) != kResultTrue)
  {
    mIdleTimer->release();
    mIdleTimer = nullptr;
  }
}

void IPlugVST3::ReleaseRunLoop()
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
  // Resetting the flag lets a later view offer its run loop again.
  mRunLoopFromView = false;
}

void IPlugVST3::AttachViewRunLoop(Linux::IRunLoop* runLoop)
{
  // A view's run loop is used only when neither the initialize context nor the factory provided
  // one.
  if (mRunLoop || !runLoop)
    return;
  AttachRunLoop(runLoop);
  mRunLoopFromView = true;
}

void IPlugVST3::DetachViewRunLoop()
{
  // A run loop that came from initialize or the factory outlives the view.
  if (mRunLoopFromView)
    ReleaseRunLoop();
}

void IPlugVST3::ReleaseHostObjects()
{
  ReleaseRunLoop();
  if (mHostApplication)
  {
    mHostApplication->release();
    mHostApplication = nullptr;
  }
  // The exchange clears the member before the release, so that a second call releases nothing.
  if (Vst::IComponentHandler* pHandler = mComponentHandler.exchange(nullptr))
    pHandler->release();
}

tresult IPlugVST3::setComponentHandler(Vst::IComponentHandler* handler)
{
  // The same handler again keeps its single reference instead of taking a second.
  if (handler == mComponentHandler.load())
    return kResultTrue;
  // The new handler is referenced before the old one is released, so that the member never points
  // at an unreferenced object.
  if (handler)
    handler->addRef();
  if (Vst::IComponentHandler* pOld = mComponentHandler.exchange(handler))
    pOld->release();
  return kResultTrue;
}

// ---- The editor and its view ----

void IPlugVST3::CloseWindow()
{
  if (const IEditorView* pEditor = GetEditorView())
  {
    const EditorSize size = pEditor->GetEditorSize();
    // A zero size means the editor was never laid out; the last good size is kept.
    if (size.width > 0 && size.height > 0)
      mEditorSize = size;
  }
  IPlugAPIBase::CloseWindow();
}

void IPlugVST3::EditorResizeFromUI(int width, int height, float scale)
{
  IPlugAPIBase::EditorResizeFromUI(width, height, scale);
  mEditorSize.width = width;
  mEditorSize.height = height;
  mEditorSize.scale = scale;
}

EditorSize IPlugVST3::GetEditorSize() const
{
  const IEditorView* pEditor = GetEditorView();
  if (!pEditor)
    return mEditorSize;
  const EditorSize size = pEditor->GetEditorSize();
  // A width of 0 means the open editor has no size yet, so the kept size answers.
  return size.width > 0 ? size : mEditorSize;
}

void IPlugVST3::RequestEditorResize(int width, int height, float scale)
{
  if (mAttachedView)
    mAttachedView->RequestResize(width, height, scale);
  else
    IPlugAPIBase::RequestEditorResize(width, height, scale);
}

void IPlugVST3::PopupHostContextMenuForParam(int paramIdx, float x, float y)
{
  Vst::IComponentHandler* pHandler = mComponentHandler.load();
  const IEditorView* pEditor = GetEditorView();
  if (!mAttachedView || !pEditor || !pHandler || !GetParam(paramIdx))
    return;
  void* pQueried = nullptr;
  // IComponentHandler3 is optional for hosts; the reference queryInterface adds is released at the
  // end.
  if (pHandler->queryInterface(Vst::IComponentHandler3::iid, &pQueried) != kResultOk || !pQueried)
    return;
  auto* pMenus = static_cast<Vst::IComponentHandler3*>(pQueried);
  const Vst::ParamID id = static_cast<Vst::ParamID>(paramIdx);
  if (Vst::IContextMenu* pMenu = pMenus->createContextMenu(mAttachedView, &id))
  {
    const EditorSize size = pEditor->GetEditorSize();
    // The point comes in design coordinates: x = 100 at draw scale 1.5 on a screen scale of 2
    // gives 300 pixels.
    const float toPixels = size.scale * size.screenScale;
    pMenu->popup(static_cast<Vst::UCoord>(std::lround(x * toPixels)),
                 static_cast<Vst::UCoord>(std::lround(y * toPixels)));
    pMenu->release();
  }
  pMenus->release();
}

} // namespace iplug
