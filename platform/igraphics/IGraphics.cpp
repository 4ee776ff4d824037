// The graphics context's control tree: the controls and their values, the window and its size,
// the frames drawn from what is dirty, pointer and key input, and the value entry. Resources are
// found in IGraphicsResources.cpp, drawing primitives are in IGraphicsDrawing.cpp.
#include "IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "ICornerResizerControl.h"
#include "IBitmapControl.h"
#include "IGEditorDelegate.h"
#include "IParam.h"
#include "IPopupMenuControl.h"
#include "ITextEntryControl.h"
#include "ResourcePaths.h"

namespace iplug::igraphics
{

namespace
{

// Any non-finite, zero or negative scale becomes 1, which keeps the draw scale and its limits
// positive.
float UsableScale(float scale) { return std::isfinite(scale) && scale > 0.f ? scale : 1.f; }

// A parameter whose every value has a text of its own is entered from a menu of the texts.
bool EnteredFromMenu(const IParam& param)
{
  return (param.Type() == IParam::kTypeEnum || param.Type() == IParam::kTypeBool) &&
         param.NDisplayTexts() > 0;
}

} // namespace

// With scale 1.5 the limits are 0.75 and 3. Width, height and frame rate are at least 1.
IGraphics::IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
  : mMinScale(UsableScale(scale) / 2.f)
  , mMaxScale(UsableScale(scale) * 2.f)
  , mDelegate(delegate)
  , mWidth(std::max(width, 1))
  , mHeight(std::max(height, 1))
  , mFPS(std::max(fps, 1))
  , mDrawScale(UsableScale(scale))
  , mBundleResourcePath(GetResourcePathFromBundle())
{
  // Runs last, so the delegate receives a context whose size and scale are already set.
  mDelegate.AttachEditorView(this);
}

IGraphics::~IGraphics()
{
  // The measuring context is destroyed only if one was made.
  if (mMeasureCairo)
    cairo_destroy(mMeasureCairo);
  mDelegate.DetachEditorView(this);
}
// ---- The window ----

void IGraphics::CloseWindow()
{
  if (mMouseCapture)
  {
    // Ends the captured control's gesture, so the host never keeps a begun change without its end.
    EndGesture(*mMouseCapture);
    mMouseCapture = nullptr;
  }
  HideMouseCursor(false, false);
  CloseValueEntry();
  mMouseOver = nullptr;
  mBackend.reset();
}

void IGraphics::SetControlValueFromDelegate(int paramIdx, double normalizedValue)
{
  ForControlsWithParam(paramIdx, [normalizedValue](IControl& control) {
    control.SetValueFromDelegate(normalizedValue);
  });
}

void IGraphics::Resize(int width, int height, float scale)
{
  // A NaN or infinite scale keeps the current one. The clamp then holds it between the limits, so
  // 5 with a maximum of 2 becomes 2.
  if (!std::isfinite(scale))
    scale = mDrawScale;
  scale = std::min(std::max(scale, mMinScale), mMaxScale);
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A request that changes nothing returns early, so the delegate is not told again.
  if (width == mWidth && height == mHeight && scale == mDrawScale)
    return;

  // The image scale is read before the change so that Rescale runs only when it moves. At screen
  // scale 1, going from draw scale 1 to 1.5 takes it from 1 to 2.
  const int oldImageScale = GetImageScale();
  mWidth = width;
  mHeight = height;
  mDrawScale = scale;
  if (mBackend)
    mBackend->SetSize(PixelWidth(), PixelHeight());
  // The handle follows the new lower right corner before anything is laid out or redrawn.
  PlaceCornerResizer();
  if (GetImageScale() != oldImageScale)
    Rescale();
  if (mLayoutOnResize)
    mDelegate.LayoutUI(this);
  SetAllControlsDirty();
  // The delegate gets the size after clamping, which can differ from the size asked for.
  mDelegate.EditorResizeFromUI(mWidth, mHeight, mDrawScale);
}

void IGraphics::AttachBackend(std::unique_ptr<IGraphicsBackend> pBackend)
{
  // A new backend can bring another screen scale, so the image scale is compared across the swap.
  const int oldImageScale = GetImageScale();
  mBackend = std::move(pBackend);
  if (mBackend)
    mBackend->SetSize(PixelWidth(), PixelHeight());
  if (GetImageScale() != oldImageScale)
    Rescale();
  SetAllControlsDirty();
}

EditorSize IGraphics::GetEditorSize() const
{
  EditorSize size;
  size.width = mWidth;
  size.height = mHeight;
  size.scale = mDrawScale;
  size.minScale = mMinScale;
  size.maxScale = mMaxScale;
  size.screenScale = GetScreenScale();
  size.pixelWidth = PixelWidth();
  size.pixelHeight = PixelHeight();
  return size;
}

void IGraphics::SetScreenScale(float scale)
{
  // Without a backend the screen scale is fixed at 1, so there is nothing to change.
  if (!mBackend)
    return;
  const int oldImageScale = GetImageScale();
  mBackend->SetScreenScale(scale);
  mBackend->SetSize(PixelWidth(), PixelHeight());
  if (GetImageScale() != oldImageScale)
    Rescale();
  SetAllControlsDirty();
}

int IGraphics::GetWindowEventFD() const { return mBackend ? mBackend->GetEventFD() : -1; }

bool IGraphics::ProcessWindowEvents() { return !mBackend || mBackend->ProcessEvents(); }

void IGraphics::AskToBeShown()
{
  if (mBackend)
    mBackend->AskToBeShown();
}

void IGraphics::OnFrameTimer()
{
  ProcessWindowEvents();
  DrawDirty();
}

// ---- Size and scale ----

float IGraphics::GetScreenScale() const { return mBackend ? mBackend->GetScreenScale() : 1.f; }

int IGraphics::GetImageScale() const
{
  // Screen scale 2 and draw scale 0.75 give ceil(1.5) = 2.
  return std::max(1, static_cast<int>(std::ceil(GetScreenScale() * mDrawScale)));
}

int IGraphics::PixelWidth() const
{
  // Rounded to whole pixels: 468 layout units at draw scale 1.5 and screen scale 1 are 702 pixels.
  return static_cast<int>(std::lround(mWidth * mDrawScale * GetScreenScale()));
}

int IGraphics::PixelHeight() const
{
  return static_cast<int>(std::lround(mHeight * mDrawScale * GetScreenScale()));
}

void IGraphics::EnableTooltips(bool enable)
{
  // Passing false leaves mouse-over tracking as it was.
  if (enable)
    mEnableMouseOver = true;
}

// ---- Controls ----

IControl* IGraphics::AttachControl(IControl* pControl, int tag, const char* group)
{
  // A null control attaches nothing and returns null.
  if (!pControl)
    return nullptr;
  // Appended, so a later control draws above earlier ones and is found first by the top-down hit
  // test.
  mControls.emplace_back(pControl);
  pControl->SetAttachment(*this, tag, group);
  pControl->OnAttached();
  pControl->OnResize();
  pControl->SetDirty(false);
  return pControl;
}

IControl* IGraphics::AttachBackground(const char* fileName)
{
  // A missing image gives an empty bitmap and is recorded as missing, but the control is still
  // attached.
  auto* pBackground = new IBitmapControl(0.f, 0.f, LoadBitmap(fileName, 1));
  pBackground->SetIgnoreMouse(true);
  AttachControl(pBackground);
  // The lowest control, whenever it comes.
  std::rotate(mControls.begin(), mControls.end() - 1, mControls.end());
  return pBackground;
}

void IGraphics::AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor,
                                    float size)
{
  mLayoutOnResize = layoutOnResize;
  // Pointers to the old handle are cleared before it is destroyed below, so neither capture nor
  // hover is left pointing at it.
  if (mMouseCapture == mCornerResizer.get())
    mMouseCapture = nullptr;
  if (mMouseOver == mCornerResizer.get())
    mMouseOver = nullptr;
  // The old handle's area is marked dirty, so its triangle is erased when the new one is smaller
  // or gone.
  if (mCornerResizer)
    SetRegionDirty(mCornerResizer->GetRECT().GetPadded(IControl::kClipMargin));
  mCornerResizer =
    std::make_unique<ICornerResizerControl>(size, mode, color, mouseOverColor, dragColor);
  // Attached to the context but kept out of mControls, so it is drawn and hit tested on its own.
  mCornerResizer->SetAttachment(*this, kNoTag, "");
  PlaceCornerResizer();
}

void IGraphics::PlaceCornerResizer()
{
  if (!mCornerResizer)
    return;
  const float size = mCornerResizer->GetSize();
  // Size 20 on a 400 x 300 editor gives the square from 380, 280 to 400, 300.
  mCornerResizer->SetTargetAndDrawRECTs(IRECT(mWidth - size, mHeight - size, float(mWidth), float(mHeight)));
}

IControl* IGraphics::GetControl(int idx) const
{
  // An index out of range gives nullptr.
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

IControl* IGraphics::GetControlWithTag(int tag) const
{
  // kNoTag never matches, even though untagged controls carry it.
  if (tag == kNoTag)
    return nullptr;
  for (const auto& pControl : mControls)
  {
    if (pControl->GetTag() == tag)
      return pControl.get();
  }
  return nullptr;
}

void IGraphics::HideControl(int paramIdx, bool hide)
{
  ForControlsWithParam(paramIdx, [hide](IControl& control) { control.Hide(hide); });
}

void IGraphics::DisableControl(int paramIdx, bool disable)
{
  ForControlsWithParam(paramIdx, [disable](IControl& control) { control.SetDisabled(disable); });
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& func)
{
  for (const auto& pControl : mControls)
    func(*pControl);
}

void IGraphics::ForControlsWithParam(int paramIdx, const std::function<void(IControl&)>& func)
{
  // A negative index stands for no parameter and matches no control.
  if (paramIdx < 0)
    return;
  for (const auto& pControl : mControls)
  {
    if (pControl->GetParamIdx() == paramIdx)
      func(*pControl);
  }
}

void IGraphics::SetAllControlsDirty() { SetRegionDirty(GetBounds()); }

void IGraphics::SetRegionDirty(const IRECT& bounds)
{
  // Empty rectangles are dropped, so they never start a frame.
  if (!bounds.Empty())
    mDirtyRegions.push_back(bounds);
}

void IGraphics::Rescale()
{
  ForAllControls([](IControl& control) { control.OnRescale(); });
}

// ---- Frames ----

bool IGraphics::IsDirty() const
{
  // The handle and the value entry are outside mControls, so they are checked on their own.
  auto dirty = [](const IControl* pControl) { return pControl && pControl->IsDirty(); };
  return !mDirtyRegions.empty() || dirty(mCornerResizer.get()) || dirty(mValueEntry.get()) ||
         std::any_of(mControls.begin(), mControls.end(),
                     [&dirty](const auto& pControl) { return dirty(pControl.get()); });
}

bool IGraphics::DrawDirty()
{
  if (!mBackend)
    return false;

  std::vector<IRECT> region;
  // Swapped out, so regions added while this frame draws wait for the next frame.
  region.swap(mDirtyRegions);
  auto collect = [&region](IControl* pControl) {
    if (pControl && pControl->IsDirty())
    {
      region.push_back(pControl->GetRECT().GetPadded(IControl::kClipMargin));
      // The flag is cleared as it is collected, so one dirty mark yields one redraw.
      pControl->ClearDirty();
    }
  };
  for (const auto& pControl : mControls)
    collect(pControl.get());
  collect(mCornerResizer.get());
  collect(mValueEntry.get());

  // The region in whole pixels, so that no frame leaves a seam at a fractional scale.
  const float scale = mDrawScale * GetScreenScale();
  const IRECT surface(0.f, 0.f, float(PixelWidth()), float(PixelHeight()));
  std::vector<IRECT> pixelRects;
  for (const IRECT& bounds : region)
  {
    // Each rectangle is scaled to pixels, aligned and cut to the surface. Rectangles wholly
    // outside the surface are dropped.
    const IRECT pixels = bounds.GetScaled(scale).GetPixelAligned().Intersect(surface);
    if (!pixels.Empty())
      pixelRects.push_back(pixels);
  }
  // No frame is begun when nothing is left to draw, and a null surface from the backend also draws
  // nothing.
  cairo_surface_t* pSurface = pixelRects.empty() ? nullptr : mBackend->BeginFrame();
  if (!pSurface)
    return false;

  // All rectangles form one path, so the clip is their union.
  mCairo = cairo_create(pSurface);
  for (const IRECT& pixels : pixelRects)
    cairo_rectangle(mCairo, pixels.L, pixels.T, pixels.W(), pixels.H());
  cairo_clip(mCairo);
  // CLEAR makes the clipped area transparent. OVER is then restored so controls blend normally.
  cairo_set_operator(mCairo, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mCairo);
  cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
  // The scale comes after the clip, so the clip stays in pixels while controls draw in layout
  // units.
  cairo_scale(mCairo, scale, scale);

  // The test is in pixels, so a control whose padded area meets no dirty rectangle is skipped.
  auto meetsRegion = [&pixelRects, scale](const IControl& control) {
    const IRECT area = control.GetRECT().GetPadded(IControl::kClipMargin).GetScaled(scale);
    return std::any_of(pixelRects.begin(), pixelRects.end(),
                       [&area](const IRECT& pixels) { return pixels.Intersects(area); });
  };
  auto draw = [&](IControl* pControl) {
    if (pControl && !pControl->IsHidden() && meetsRegion(*pControl))
      DrawControl(*pControl);
  };
  // Attach order first, then the handle, then the value entry, so the entry is painted last and
  // shows above everything.
  for (const auto& pControl : mControls)
    draw(pControl.get());
  draw(mCornerResizer.get());
  draw(mValueEntry.get());

  // mCairo exists only for the length of the frame; drawing calls outside it find nullptr.
  cairo_destroy(mCairo);
  mCairo = nullptr;
  mBackend->EndFrame(pixelRects);
  return true;
}

void IGraphics::DrawControl(IControl& control)
{
  const IRECT clip = control.GetRECT().GetPadded(IControl::kClipMargin);
  // Saving and restoring keeps each control's clip from limiting the next control.
  cairo_save(mCairo);
  cairo_rectangle(mCairo, clip.L, clip.T, clip.W(), clip.H());
  cairo_clip(mCairo);
  control.Draw(*this);
  cairo_restore(mCairo);
}

// ---- Input ----

IControl* IGraphics::GetMouseControl(float x, float y, bool mouseOver) const
{
  // Hovering with tracking off reaches nothing, not even the handle.
  if (mouseOver && !mEnableMouseOver)
    return nullptr;
  // The handle is tested first because it is drawn above every control.
  if (mCornerResizer && mCornerResizer->TakesMouse() && mCornerResizer->GetTargetRECT().Contains(x, y))
    return mCornerResizer.get();
  return GetControl(GetMouseControlIdx(x, y, mouseOver));
}

int IGraphics::GetMouseControlIdx(float x, float y, bool mouseOver) const
{
  if (mouseOver && !mEnableMouseOver)
    return -1;
  // Searched from the end, so the last attached control, which is drawn topmost, wins.
  for (int i = NControls() - 1; i >= 0; --i)
  {
    const IControl& control = *mControls[static_cast<size_t>(i)];
    if (control.TakesMouse() && control.GetTargetRECT().Contains(x, y))
      return i;
  }
  return -1;
}

void IGraphics::BeginGesture(IControl& control)
{
  // Only controls bound to a parameter report a gesture to the host.
  if (control.GetParam())
    mDelegate.BeginInformHostOfParamChange(control.GetParamIdx());
}

void IGraphics::EndGesture(IControl& control)
{
  if (control.GetParam())
    mDelegate.EndInformHostOfParamChange(control.GetParamIdx());
}

IControl* IGraphics::CapturePress(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  // While an entry is open, every press goes to it and to no control, including the press that
  // closes it.
  if (mValueEntry)
  {
    const IValueEntryControl::EOutcome outcome = mValueEntry->OnPress(x, y);
    if (outcome != IValueEntryControl::EOutcome::Open)
      FinishValueEntry(outcome == IValueEntryControl::EOutcome::Commit);
    return nullptr;
  }
  IControl* pControl = GetMouseControl(x, y, false);
  if (!pControl)
    return nullptr;
  // A right click on a bound control opens the host's menu and captures nothing.
  if (mod.R && pControl->GetParam())
  {
    mDelegate.PopupHostContextMenuForParam(pControl->GetParamIdx(), x, y);
    return nullptr;
  }
  // A press without the release of the one before: that gesture ends here.
  if (mMouseCapture)
    EndGesture(*mMouseCapture);
  mMouseCapture = pControl;
  BeginGesture(*pControl);
  return pControl;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  if (IControl* pControl = CapturePress(x, y, mod))
    pControl->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  if (IControl* pControl = CapturePress(x, y, mod))
    pControl->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  // The release goes to the control that took the press, wherever the pointer now is. Without a
  // capture nothing happens.
  IControl* pControl = mMouseCapture;
  if (!pControl)
    return;
  mMouseCapture = nullptr;
  pControl->OnMouseUp(x, y, mod);
  // The gesture ends after OnMouseUp, so a value set on release still falls inside it.
  EndGesture(*pControl);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  // Drags reach only the captured control, even after the pointer leaves its area.
  if (mMouseCapture)
    mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  // The wheel does nothing while an entry is open.
  if (mValueEntry)
    return;
  IControl* pControl = GetMouseControl(x, y, false);
  if (!pControl)
    return;
  // Each wheel event is its own gesture, so the host records it as one change.
  BeginGesture(*pControl);
  pControl->OnMouseWheel(x, y, mod, delta);
  EndGesture(*pControl);
}

bool IGraphics::OnMouseOver(float x, float y, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mValueEntry)
  {
    mValueEntry->OnMouseOver(x, y, mod);
    return true;
  }
  IControl* pControl = GetMouseControl(x, y, true);
  // The previous control gets OnMouseOut only when the control under the pointer changes. The
  // current one gets OnMouseOver on every move.
  if (pControl != mMouseOver)
  {
    if (mMouseOver)
      mMouseOver->OnMouseOut();
    mMouseOver = pControl;
  }
  if (pControl)
    pControl->OnMouseOver(x, y, mod);
  return pControl != nullptr;
}

void IGraphics::OnMouseOut()
{
  if (mMouseOver)
    mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
}

bool IGraphics::OnKeyDown(float x, float y, const IKeyPress& key)
{
  if (mValueEntry)
  {
    const IValueEntryControl::EOutcome outcome = mValueEntry->OnKey(key);
    if (outcome != IValueEntryControl::EOutcome::Open)
      FinishValueEntry(outcome == IValueEntryControl::EOutcome::Commit);
    return true;
  }
  IControl* pControl = GetMouseControl(x, y, false);
  return pControl && pControl->OnKeyDown(x, y, key);
}

bool IGraphics::OnKeyDown(const IKeyPress& key) { return OnKeyDown(mMouseX, mMouseY, key); }

void IGraphics::HideMouseCursor(bool hide, bool lock)
{
  // A call with the current state does nothing, so a second hide does not overwrite the saved
  // position.
  if (hide == mCursorHidden)
    return;
  mCursorHidden = hide;
  if (hide)
  {
    mCursorLocked = lock;
    // The position is kept in layout units, so it stays valid until the pointer is shown.
    mHiddenCursorX = mMouseX;
    mHiddenCursorY = mMouseY;
    if (mBackend)
      mBackend->ShowCursor(false);
    return;
  }
  if (!mBackend)
    return;
  mBackend->ShowCursor(true);
  // Only a locked hide moves the pointer back. Layout units times draw scale times screen scale
  // give pixels, so 100, 50 at 1.5 and 2 goes to 300, 150.
  if (mCursorLocked)
  {
    const float scale = mDrawScale * GetScreenScale();
    mBackend->MoveCursor(mHiddenCursorX * scale, mHiddenCursorY * scale);
  }
}

// ---- Value entry ----

void IGraphics::PromptUserInput(IControl& control, int valIdx)
{
  const IParam* pParam = control.GetParam();
  // An unbound control opens no entry.
  if (!pParam)
    return;
  // An entry already open is dropped without applying its value.
  CloseValueEntry();
  if (EnteredFromMenu(*pParam))
    mValueEntry = std::make_unique<IPopupMenuControl>(control, valIdx);
  else
    mValueEntry = std::make_unique<ITextEntryControl>(control, valIdx);
  mValueEntry->SetAttachment(*this, kNoTag, "");
  mValueEntry->OnAttached();
  mValueEntry->SetDirty(false);
}

void IGraphics::FinishValueEntry(bool commit)
{
  // The entry is moved out first, so mValueEntry is already null when the target's value is set,
  // and the entry is destroyed on return.
  std::unique_ptr<IValueEntryControl> pEntry = std::move(mValueEntry);
  SetRegionDirty(pEntry->GetRECT().GetPadded(IControl::kClipMargin));
  double value = 0.0;
  // A cancel, or text the parameter cannot read, only closes the entry.
  if (!commit || !pEntry->GetEnteredValue(value))
    return;
  IControl& target = pEntry->GetTarget();
  // The value is wrapped in a gesture and marked dirty with sending, so the host records it like a
  // one-step drag.
  BeginGesture(target);
  target.SetValue(value, pEntry->GetValIdx());
  target.SetDirty(true, pEntry->GetValIdx());
  EndGesture(target);
}

void IGraphics::CloseValueEntry()
{
  if (!mValueEntry)
    return;
  // The entry's area is marked dirty so the next frame erases it.
  SetRegionDirty(mValueEntry->GetRECT().GetPadded(IControl::kClipMargin));
  mValueEntry.reset();
}

} // namespace iplug::igraphics
