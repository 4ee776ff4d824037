/*
 * Embeds the editor in the host's X11 parent window and keeps its pixel size in step with the
 * host. attached opens the window, takes a run loop (the frame's, else the plug-in's) and
 * registers one RunLoopHandler on it for the window's event descriptor and a frame timer; removed
 * undoes this through Detach. Run-loop calls go through Dispatch, which keeps the view alive and
 * puts a closing off until they return. A pixel size is design units times draw scale times
 * content scale, rounded. onSize derives the draw scale from the host's pixels, and RequestResize
 * asks the host through resizeView, remembering the scale it asked for.
 */
#include "IPlugVST3View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "IKeyPress.h"
#include "IPlugVST3.h"
#include "RunLoopHandler.h"
#include "pluginterfaces/keycodes.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;

namespace iplug
{

namespace
{

// Content scale factors beyond these are no screen's.
constexpr float kMinContentScale = 0.25f;
constexpr float kMaxContentScale = 8.f;

// Rounds to the nearest pixel: 400 units at draw scale 1.5 and content scale 2 give 1200; 333 at
// 1.25 and 1 give 416.25, so 416.
int Scaled(int units, float scale, float screenScale)
{
  return static_cast<int>(std::lround(units * scale * screenScale));
}

// Named keys are matched by keyCode and give a virtual key with empty text; any other key gives
// one printable character. Control characters, DEL and surrogate halves give nullopt, which
// onKeyDown answers with kResultFalse.
std::optional<igraphics::IKeyPress> KeyFromHost(char16 key, int16 keyCode, int16 modifiers)
{
  using namespace igraphics;
  const bool shift = (modifiers & kShiftKey) != 0;
  // Command and Control both set the single control flag.
  const bool control = (modifiers & (kCommandKey | kControlKey)) != 0;
  const bool alt = (modifiers & kAlternateKey) != 0;
  int vk = kVK_NONE;
  switch (keyCode)
  {
    case KEY_BACK: vk = kVK_BACK; break;
    case KEY_DELETE: vk = kVK_DELETE; break;
    case KEY_RETURN:
    case KEY_ENTER: vk = kVK_RETURN; break;
    case KEY_ESCAPE: vk = kVK_ESCAPE; break;
    case KEY_LEFT: vk = kVK_LEFT; break;
    case KEY_RIGHT: vk = kVK_RIGHT; break;
    case KEY_UP: vk = kVK_UP; break;
    case KEY_DOWN: vk = kVK_DOWN; break;
    case KEY_HOME: vk = kVK_HOME; break;
    case KEY_END: vk = kVK_END; break;
    default: break;
  }
  if (vk != kVK_NONE)
    return IKeyPress("", vk, shift, control, alt);

  char16 typed = key;
  // Keypad digits and signs are taken from keyCode, whatever character the host sent: KEY_NUMPAD0
  // + 7 gives "7".
  if (keyCode >= KEY_NUMPAD0 && keyCode <= KEY_NUMPAD9)
    typed = static_cast<char16>(u'0' + (keyCode - KEY_NUMPAD0));
  else if (keyCode == KEY_DECIMAL)
    typed = u'.';
  else if (keyCode == KEY_SUBTRACT)
    typed = u'-';
  else if (keyCode == KEY_ADD)
    typed = u'+';
  else if (keyCode == KEY_SPACE)
    typed = u' ';
  // One UTF-16 unit: half of a surrogate pair is no character.
  if (typed < 0x20 || typed == 0x7f || (typed >= 0xd800 && typed <= 0xdfff))
    return std::nullopt;
  const std::string text = ConvertUtf16ToUtf8(&typed, 1);
  return IKeyPress(text.c_str(), kVK_NONE, shift, control, alt);
}

} // namespace

IPlugVST3View::IPlugVST3View(IPlugVST3& plug) : mPlug(plug) { mPlug.addRef(); }

IPlugVST3View::~IPlugVST3View()
{
  // A host that releases an attached view still gets its run-loop registrations undone before the
  // view goes.
  if (mAttached)
    removed();
  mPlug.release();
}

// ---- Opening and closing ----

tresult IPlugVST3View::isPlatformTypeSupported(FIDString type)
{
  if (!type)
    return kInvalidArgument;
  return std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult IPlugVST3View::attached(void* parent, FIDString type)
{
  if (!parent || !type)
    return kInvalidArgument;
  if (std::strcmp(type, kPlatformTypeX11EmbedWindowID) != 0)
    return kResultFalse;
  // Only one view of a plug-in may be attached; a second is refused.
  if (mAttached || mPlug.GetAttachedView())
    return kResultFalse;

  // queryInterface hands back a pointer with a reference already added, so only the plug-in's run
  // loop gets addRef here; either way Detach releases exactly one reference.
  void* pQueried = nullptr;
  if (mFrame && mFrame->queryInterface(Linux::IRunLoop::iid, &pQueried) == kResultOk && pQueried)
    mRunLoop = static_cast<Linux::IRunLoop*>(pQueried);
  else if ((mRunLoop = mPlug.GetRunLoop()))
    mRunLoop->addRef();
  if (!mRunLoop)
  {
    std::fprintf(stderr, "Editor not opened: the host offers no run loop to drive its window\n");
    return kResultFalse;
  }

  // A failed opening closes whatever part of the window was made and gives the run loop back,
  // leaving the view detached.
  if (!mPlug.OpenWindow(parent))
  {
    mPlug.CloseWindow();
    mRunLoop->release();
    mRunLoop = nullptr;
    return kResultFalse;
  }
  IEditorView& editor = *mPlug.GetEditorView();
  // A content scale that the host set before attaching is applied now.
  if (mContentScale != 1.f)
    editor.SetScreenScale(mContentScale);

  mHandler = new RunLoopHandler([this](int) { OnWindowEvents(); }, [this] { OnFrameTimer(); });
  // Registration may fail; the flag makes Detach and OnWindowEvents unregister only a handler that
  // was registered.
  mWatchingWindow =
    mRunLoop->registerEventHandler(mHandler, editor.GetWindowEventFD()) == kResultTrue;
  // 60 frames a second give 16 ms; a rate of 0 counts as 1, giving 1000 ms; a rate above 1000
  // would give 0, which registerTimer rejects, so the interval is at least 1 ms.
  const int frameMs = std::max(1, 1000 / std::max(editor.FrameRate(), 1));
  mRunLoop->registerTimer(mHandler, static_cast<Linux::TimerInterval>(frameMs));
  mPlug.AttachViewRunLoop(mRunLoop);
  mAttached = true;
  mAskedToBeShown = false;
  mPlug.SetAttachedView(this);
  // Draws the first frame at once rather than waiting a full timer interval.
  editor.OnFrameTimer();
  return kResultTrue;
}

tresult IPlugVST3View::removed()
{
  if (!mAttached)
    return kResultFalse;
  Detach();
  // A host may close the view from inside a call that the window's events made (a choice in
  // its context menu): the editor then closes once that call has returned.
  if (mDispatching > 0)
    mCloseAfterDispatch = true;
  else
    mPlug.CloseWindow();
  return kResultTrue;
}

// Needs a successful attached: mRunLoop and mHandler are used without checks. The handler is
// detached as well as unregistered, so a call the run loop has already queued does nothing.
void IPlugVST3View::Detach()
{
  mAttached = false;
  mPlug.SetAttachedView(nullptr);
  mPlug.DetachViewRunLoop();
  if (mWatchingWindow)
    mRunLoop->unregisterEventHandler(mHandler);
  mWatchingWindow = false;
  mRunLoop->unregisterTimer(mHandler);
  mHandler->Detach();
  mHandler->release();
  mHandler = nullptr;
  mRunLoop->release();
  mRunLoop = nullptr;
}

void IPlugVST3View::OnWindowEvents()
{
  Dispatch([this](IEditorView& editor) {
    if (!editor.ProcessWindowEvents() && mWatchingWindow)
    {
      // The display connection broke: its file descriptor would stay readable for ever.
      mRunLoop->unregisterEventHandler(mHandler);
      mWatchingWindow = false;
    }
  });
}

void IPlugVST3View::OnFrameTimer()
{
  Dispatch([this](IEditorView& editor) {
    // The first tick comes after attached has returned and the host had its turn to map the
    // window: a host that embeds by XEmbed (Ardour's) waits to be asked.
    if (!mAskedToBeShown)
    {
      mAskedToBeShown = true;
      editor.AskToBeShown();
    }
    editor.OnFrameTimer();
  });
}

void IPlugVST3View::Dispatch(const std::function<void(IEditorView&)>& call)
{
  IEditorView* pEditor = mPlug.GetEditorView();
  // After removal, or without an open editor, run-loop calls do nothing.
  if (!mAttached || !pEditor)
    return;
  // The view stays while the call runs, whatever the host does meanwhile.
  addRef();
  ++mDispatching;
  call(*pEditor);
  // Only the outermost call, once it has returned, carries out a closing that removed put off.
  if (--mDispatching == 0 && mCloseAfterDispatch)
  {
    mCloseAfterDispatch = false;
    mPlug.CloseWindow();
  }
  // This release may destroy the view when the host dropped it during the call, so nothing may
  // follow it.
  release();
}

// ---- Size ----

EditorSize IPlugVST3View::CurrentSize() const
{
  if (mAttached)
    if (const IEditorView* pEditor = mPlug.GetEditorView())
      return pEditor->GetEditorSize();
  // Nothing is open: the kept size is turned into pixels at this view's content scale, e.g.
  // 400×300 at draw scale 1.5 and content scale 2 give 1200×900.
  EditorSize size = mPlug.GetEditorSize();
  size.screenScale = mContentScale;
  size.pixelWidth = Scaled(size.width, size.scale, mContentScale);
  size.pixelHeight = Scaled(size.height, size.scale, mContentScale);
  return size;
}

float IPlugVST3View::ScaleForPixels(const EditorSize& size, int pixelWidth, int pixelHeight) const
{
  const double unitsW = double(size.width) * size.screenScale;
  const double unitsH = double(size.height) * size.screenScale;
  auto gives = [&](double scale) {
    return Scaled(size.width, float(scale), size.screenScale) == pixelWidth &&
           Scaled(size.height, float(scale), size.screenScale) == pixelHeight;
  };
  // The scale the editor has or asked for, when it gives the host's size (the host agreed);
  // else one in hundredths, else any, at which both sides round to the host's pixels; else
  // the scale that keeps the sum of the sides.
  double scale = (pixelWidth + pixelHeight) / (unitsW + unitsH);
  // Each side rounds to its pixel count for any scale in its own half-pixel interval; low and high
  // bound the scales that fit both sides, and low > high means none does.
  const double low = std::max((pixelWidth - 0.5) / unitsW, (pixelHeight - 0.5) / unitsH);
  const double high = std::min((pixelWidth + 0.5) / unitsW, (pixelHeight + 0.5) / unitsH);
  // Example: 400×300 units at screen scale 1, host size 600×450: low is 1.49875 and high 1.50125,
  // so the hundredths step gives round(150)/100 = 1.5, which yields 600×450.
  if (gives(size.scale))
    scale = size.scale;
  else if (mAskedScale && gives(*mAskedScale))
    scale = *mAskedScale;
  else if (const double hundredths = std::round(50.0 * (low + high)) / 100.0; gives(hundredths))
    scale = hundredths;
  else if (low <= high)
    scale = 0.5 * (low + high);
  // Clamping may give a scale whose size differs from the host's.
  return std::clamp(static_cast<float>(scale), size.minScale, size.maxScale);
}

tresult IPlugVST3View::getSize(ViewRect* size)
{
  if (!size)
    return kInvalidArgument;
  const EditorSize current = CurrentSize();
  *size = ViewRect{0, 0, current.pixelWidth, current.pixelHeight};
  return kResultTrue;
}

tresult IPlugVST3View::onSize(ViewRect* newSize)
{
  if (!newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
    return kInvalidArgument;
  EditorSize current = CurrentSize();
  if (current.width <= 0 || current.height <= 0)
    return kResultFalse;
  IEditorView* pEditor = mAttached ? mPlug.GetEditorView() : nullptr;
  // While detached the size is stored through the plug-in, not applied.
  if (!pEditor)
  {
    // Kept for the next opening.
    mPlug.EditorResizeFromUI(current.width, current.height,
                             ScaleForPixels(current, newSize->getWidth(), newSize->getHeight()));
    return kResultTrue;
  }
  // setContentScaleFactor asked the host to resize; the new factor is brought in here, before the
  // scale is worked out, so the scale matches it.
  if (current.screenScale != mContentScale)
  {
    pEditor->SetScreenScale(mContentScale);
    current = pEditor->GetEditorSize();
  }
  pEditor->Resize(current.width, current.height, ScaleForPixels(current, newSize->getWidth(), newSize->getHeight()));
  // Redraws at the new size immediately.
  pEditor->OnFrameTimer();
  return kResultTrue;
}

tresult IPlugVST3View::canResize() { return kResultTrue; }

tresult IPlugVST3View::checkSizeConstraint(ViewRect* rect)
{
  if (!rect || rect->getWidth() <= 0 || rect->getHeight() <= 0)
    return kInvalidArgument;
  const EditorSize current = CurrentSize();
  if (current.width <= 0 || current.height <= 0)
    return kResultFalse;
  // The draw scale keeps the sum of the sides: 400×300 units at screen scale 1 and a proposed
  // 800×700 give 1500/700 ≈ 2.143, and the rectangle becomes 857×643, keeping its left and top.
  const double sum = double(current.width + current.height) * current.screenScale;
  const float scale = std::clamp(static_cast<float>((rect->getWidth() + rect->getHeight()) / sum),
                                 current.minScale, current.maxScale);
  rect->right = rect->left + Scaled(current.width, scale, current.screenScale);
  rect->bottom = rect->top + Scaled(current.height, scale, current.screenScale);
  return kResultTrue;
}

void IPlugVST3View::RequestResize(int width, int height, float scale)
{
  IEditorView* pEditor = mAttached ? mPlug.GetEditorView() : nullptr;
  // A scale that is not finite is ignored; a finite one is clamped to the editor's limits.
  if (!pEditor || !std::isfinite(scale))
    return;
  const EditorSize current = pEditor->GetEditorSize();
  scale = std::clamp(scale, current.minScale, current.maxScale);
  if (!mFrame)
  {
    pEditor->Resize(width, height, scale);
    return;
  }
  ViewRect rect{0, 0, Scaled(width, scale, current.screenScale),
                Scaled(height, scale, current.screenScale)};
  // An unchanged pixel size is not sent to the host, since the editor already has it.
  if (rect.getWidth() == current.pixelWidth && rect.getHeight() == current.pixelHeight)
    return;
  // Kept so that ScaleForPixels prefers this scale when the host's onSize brings the requested
  // size.
  mAskedScale = scale;
  mFrame->resizeView(this, &rect);
}

tresult IPlugVST3View::setContentScaleFactor(ScaleFactor factor)
{
  // Factors outside 0.25 to 8, or not finite, are rejected and leave the scale unchanged.
  if (!std::isfinite(factor) || factor < kMinContentScale || factor > kMaxContentScale)
    return kInvalidArgument;
  if (factor == mContentScale)
    return kResultTrue;
  mContentScale = factor;
  IEditorView* pEditor = mAttached ? mPlug.GetEditorView() : nullptr;
  if (!pEditor)
    return kResultTrue;
  // The host resizes its window first; onSize then brings the new factor in.
  const EditorSize size = pEditor->GetEditorSize();
  ViewRect rect{0, 0, Scaled(size.width, size.scale, factor), Scaled(size.height, size.scale, factor)};
  // Without a frame, or when the host does not resize, the editor takes the factor itself at once.
  if (!mFrame || mFrame->resizeView(this, &rect) != kResultTrue)
    pEditor->SetScreenScale(factor);
  return kResultTrue;
}

// ---- Input and frame ----

tresult IPlugVST3View::onWheel(float distance)
{
  (void)distance;
  // The window receives the wheel itself.
  return kResultFalse;
}

tresult IPlugVST3View::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
  IEditorView* pEditor = mAttached ? mPlug.GetEditorView() : nullptr;
  const std::optional<igraphics::IKeyPress> press = KeyFromHost(key, keyCode, modifiers);
  // kResultTrue only when the editor handled the key; the host may use the rest.
  return pEditor && press && pEditor->OnKeyDown(*press) ? kResultTrue : kResultFalse;
}

tresult IPlugVST3View::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
  (void)key;
  (void)keyCode;
  (void)modifiers;
  // Key releases are never handled, so the host keeps them.
  return kResultFalse;
}

tresult IPlugVST3View::onFocus(TBool state)
{
  (void)state;
  return kResultTrue;
}

tresult IPlugVST3View::setFrame(IPlugFrame* frame)
{
  mFrame = frame;
  return kResultTrue;
}

} // namespace iplug
