#include "IGraphics.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// cairo's pixel library (pixman) allocates at load time what it never frees. A module that draws
// keeps cairo loaded from its own loading on, so that a host that unloads and loads it again
// loses nothing.
const bool kCairoStaysLoaded = [] {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(&cairo_create), &info) && info.dli_fname &&
         dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}();

float UsableScale(float scale) { return std::isfinite(scale) && scale > 0.f ? scale : 1.f; }

// "Knob.png" at scale 2 is "Knob@2x.png"; scale 1 is the plain name.
std::string ScaledResourceName(const std::string& name, int scale)
{
  if (scale == 1)
    return name;
  const auto slash = name.find_last_of('/');
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos && slash != std::string::npos && dot < slash)
    dot = std::string::npos;
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + extension;
}

// A parameter whose every value has a text of its own is entered from a menu of the texts.
bool EnteredFromMenu(const IParam& param)
{
  return (param.Type() == IParam::kTypeEnum || param.Type() == IParam::kTypeBool) &&
         param.NDisplayTexts() > 0;
}

} // namespace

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
  mDelegate.AttachEditorView(this);
}

IGraphics::~IGraphics()
{
  if (mMeasureCairo)
    cairo_destroy(mMeasureCairo);
  mDelegate.DetachEditorView(this);
}

// ---- The window ----

void IGraphics::CloseWindow()
{
  if (mMouseCapture)
  {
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
  if (!std::isfinite(scale))
    scale = mDrawScale;
  scale = std::min(std::max(scale, mMinScale), mMaxScale);
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == mWidth && height == mHeight && scale == mDrawScale)
    return;

  const int oldImageScale = GetImageScale();
  mWidth = width;
  mHeight = height;
  mDrawScale = scale;
  if (mBackend)
    mBackend->SetSize(PixelWidth(), PixelHeight());
  PlaceCornerResizer();
  if (GetImageScale() != oldImageScale)
    Rescale();
  if (mLayoutOnResize)
    mDelegate.LayoutUI(this);
  SetAllControlsDirty();
  mDelegate.EditorResizeFromUI(mWidth, mHeight, mDrawScale);
}

void IGraphics::AttachBackend(std::unique_ptr<IGraphicsBackend> pBackend)
{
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
  return std::max(1, static_cast<int>(std::ceil(GetScreenScale() * mDrawScale)));
}

int IGraphics::PixelWidth() const
{
  return static_cast<int>(std::lround(mWidth * mDrawScale * GetScreenScale()));
}

int IGraphics::PixelHeight() const
{
  return static_cast<int>(std::lround(mHeight * mDrawScale * GetScreenScale()));
}

void IGraphics::EnableTooltips(bool enable)
{
  if (enable)
    mEnableMouseOver = true;
}

// ---- Resources ----

std::vector<std::string> IGraphics::GetResourcePaths() const
{
  if (!mResourcePaths.empty())
    return mResourcePaths;
  std::vector<std::string> folders{mBundleResourcePath};
  for (std::string& shared : GetResourcePathsFromSharedLocation(mSharedResourcesSubPath))
    folders.push_back(std::move(shared));
  return folders;
}

bool IGraphics::SearchImageResource(const char* name, int targetScale, std::string& path,
                                    int& sourceScale) const
{
  if (!name || !*name)
    return false;
  const std::vector<std::string> folders = mEmbeddedResources ? std::vector<std::string>{}
                                                                : GetResourcePaths();
  auto found = [&](int scale) {
    const std::string scaledName = ScaledResourceName(name, scale);
    if (mEmbeddedResources)
    {
      if (!mEmbeddedResources("PNG", scaledName.c_str()))
        return false;
      path = scaledName;
    }
    else if (!LocateResource(scaledName, folders, path))
      return false;
    sourceScale = scale;
    return true;
  };
  targetScale = std::max(targetScale, 1);
  if (found(targetScale) || (targetScale != 3 && found(3)))
    return true;
  for (int scale = 2; scale >= 1; --scale)
  {
    if (scale != targetScale && found(scale))
      return true;
  }
  return false;
}

IBitmap IGraphics::LoadBitmap(const char* name, int nFrames, bool framesAreHorizontal,
                              int targetScale)
{
  std::string path;
  int sourceScale = 1;
  std::shared_ptr<APIBitmap> pImage;
  if (SearchImageResource(name, targetScale > 0 ? targetScale : GetImageScale(), path, sourceScale))
  {
    pImage = mEmbeddedResources
               ? APIBitmap::Load(*mEmbeddedResources("PNG", path.c_str()), sourceScale)
               : APIBitmap::Load(path, sourceScale);
  }
  if (!pImage)
  {
    RecordMissing(name);
    return IBitmap();
  }
  return IBitmap(std::move(pImage), nFrames, framesAreHorizontal, name);
}

IBitmap IGraphics::GetScaledBitmap(const IBitmap& bitmap)
{
  if (!bitmap.IsValid())
    return bitmap;
  return LoadBitmap(bitmap.GetResourceName().c_str(), bitmap.N(), bitmap.GetFramesAreHorizontal());
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  auto find = [this, fileName]() -> CairoFont {
    if (mEmbeddedResources)
    {
      const EmbeddedResource* pResource = mEmbeddedResources("TTF", fileName);
      return pResource ? LoadEmbeddedFont(*pResource) : CairoFont{};
    }
    std::string path;
    return LocateResource(fileName, GetResourcePaths(), path) ? LoadFontFile(path) : CairoFont{};
  };
  CairoFont font = fontID && *fontID && fileName ? find() : CairoFont{};
  if (!font.mFace)
  {
    RecordMissing(fileName);
    return false;
  }
  mFonts[fontID] = std::move(font);
  return true;
}

void IGraphics::RecordMissing(const char* name)
{
  if (mMissingResource.empty())
    mMissingResource = name && *name ? name : "(no name)";
}

// ---- Controls ----

IControl* IGraphics::AttachControl(IControl* pControl, int tag, const char* group)
{
  if (!pControl)
    return nullptr;
  mControls.emplace_back(pControl);
  pControl->SetAttachment(*this, tag, group);
  pControl->OnAttached();
  pControl->OnResize();
  pControl->SetDirty(false);
  return pControl;
}

IControl* IGraphics::AttachBackground(const char* fileName)
{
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
  if (mMouseCapture == mCornerResizer.get())
    mMouseCapture = nullptr;
  if (mMouseOver == mCornerResizer.get())
    mMouseOver = nullptr;
  if (mCornerResizer)
    SetRegionDirty(mCornerResizer->GetRECT().GetPadded(IControl::kClipMargin));
  mCornerResizer =
    std::make_unique<ICornerResizerControl>(size, mode, color, mouseOverColor, dragColor);
  mCornerResizer->SetAttachment(*this, kNoTag, "");
  PlaceCornerResizer();
}

void IGraphics::PlaceCornerResizer()
{
  if (!mCornerResizer)
    return;
  const float size = mCornerResizer->GetSize();
  mCornerResizer->SetTargetAndDrawRECTs(IRECT(mWidth - size, mHeight - size, float(mWidth), float(mHeight)));
}

IControl* IGraphics::GetControl(int idx) const
{
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

IControl* IGraphics::GetControlWithTag(int tag) const
{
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
  if (!bounds.Empty())
    mDirtyRegions.push_back(bounds);
}

void IGraphics::Rescale()
{
  ForAllControls([](IControl& control) { control.OnRescale(); });
}

// ---- Drawing ----

void IGraphics::SetSourceColor(const IColor& color, const IBlend* pBlend)
{
  cairo_set_source_rgba(mCairo, color.R / 255.0, color.G / 255.0, color.B / 255.0,
                        color.A / 255.0 * BlendWeight(pBlend));
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, const IBlend* pBlend)
{
  const APIBitmap* pImage = bitmap.GetAPIBitmap();
  if (!pImage)
    return;
  // Frames are cut in pixels: an image whose pixel size is not a whole number of layout units
  // still shows every frame from its first pixel.
  const bool horizontal = bitmap.GetFramesAreHorizontal();
  const int frameW = horizontal ? pImage->PixelWidth() / bitmap.N() : pImage->PixelWidth();
  const int frameH = horizontal ? pImage->PixelHeight() : pImage->PixelHeight() / bitmap.N();
  const int index = std::clamp(frame, 1, bitmap.N()) - 1;
  DrawImageRegion(*pImage, dest, horizontal ? index * frameW : 0, horizontal ? 0 : index * frameH,
                  frameW, frameH, pBlend);
}

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int srcX, int srcY,
                           const IBlend* pBlend)
{
  const APIBitmap* pImage = bitmap.GetAPIBitmap();
  if (!pImage || srcX < 0 || srcY < 0)
    return;
  const int x = srcX * pImage->GetScale();
  const int y = srcY * pImage->GetScale();
  DrawImageRegion(*pImage, dest, x, y, pImage->PixelWidth() - x, pImage->PixelHeight() - y, pBlend);
}

void IGraphics::DrawImageRegion(const APIBitmap& image, const IRECT& dest, int x, int y, int w,
                                int h, const IBlend* pBlend)
{
  if (!mCairo || w <= 0 || h <= 0)
    return;
  const double toLayout = 1.0 / image.GetScale();
  const IRECT shown = dest.Intersect(IRECT::MakeXYWH(dest.L, dest.T, float(w * toLayout), float(h * toLayout)));
  if (shown.Empty())
    return;
  // Bilinear sampling keeps an image's detail down to half its size; below that (the AAX
  // build's double-resolution images below draw scale 1) it would skip pixels and fray edges,
  // so such an image is drawn from its half-resolution copy. cairo's finer filters cost twenty
  // times more.
  const bool fromHalf = GetScreenScale() * mDrawScale * toLayout < 0.5;
  const double toSource = fromHalf ? 0.5 : 1.0;
  cairo_surface_t* pRegion =
    cairo_surface_create_for_rectangle(fromHalf ? image.GetHalfSurface() : image.GetSurface(),
                                       x * toSource, y * toSource, w * toSource, h * toSource);
  cairo_save(mCairo);
  cairo_rectangle(mCairo, shown.L, shown.T, shown.W(), shown.H());
  cairo_clip(mCairo);
  cairo_translate(mCairo, dest.L, dest.T);
  cairo_scale(mCairo, toLayout / toSource, toLayout / toSource);
  cairo_set_source_surface(mCairo, pRegion, 0, 0);
  // Padding keeps scaled edges from fading into the neighbouring frame or into nothing.
  cairo_pattern_set_extend(cairo_get_source(mCairo), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(mCairo), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(mCairo, BlendWeight(pBlend));
  cairo_restore(mCairo);
  cairo_surface_destroy(pRegion);
}

bool IGraphics::SelectFont(cairo_t* cr, const IText& text) const
{
  const auto it = mFonts.find(text.mFont);
  if (it == mFonts.end())
    return false;
  cairo_set_font_face(cr, it->second.mFace.get());
  cairo_set_font_size(cr, text.mSize * it->second.mEmPerSize);
  return true;
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend)
{
  if (!mCairo || !str || !*str)
    return;
  cairo_save(mCairo);
  if (!SelectFont(mCairo, text))
  {
    cairo_restore(mCairo);
    return;
  }
  cairo_text_extents_t textExtents;
  cairo_text_extents(mCairo, str, &textExtents);
  cairo_font_extents_t fontExtents;
  cairo_font_extents(mCairo, &fontExtents);

  double x = bounds.L;
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - 0.5 * textExtents.x_advance;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - textExtents.x_advance;
  double y = bounds.T + fontExtents.ascent;
  if (text.mVAlign == EVAlign::Middle)
    y = bounds.MH() + 0.5 * (fontExtents.ascent - fontExtents.descent);
  else if (text.mVAlign == EVAlign::Bottom)
    y = bounds.B - fontExtents.descent;

  if (text.mAngle != 0.f)
  {
    cairo_translate(mCairo, bounds.MW(), bounds.MH());
    cairo_rotate(mCairo, text.mAngle * std::numbers::pi / 180.0);
    cairo_translate(mCairo, -bounds.MW(), -bounds.MH());
  }
  SetSourceColor(text.mFGColor, pBlend);
  cairo_move_to(mCairo, x, y);
  cairo_show_text(mCairo, str);
  cairo_restore(mCairo);
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT* pBounds)
{
  if (!mMeasureCairo)
  {
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    mMeasureCairo = cairo_create(pSurface);
    cairo_surface_destroy(pSurface);
  }
  cairo_t* cr = mCairo ? mCairo : mMeasureCairo;
  cairo_save(cr);
  cairo_text_extents_t textExtents{};
  cairo_font_extents_t fontExtents{};
  if (SelectFont(cr, text))
  {
    cairo_text_extents(cr, str ? str : "", &textExtents);
    cairo_font_extents(cr, &fontExtents);
  }
  cairo_restore(cr);
  if (pBounds)
    *pBounds = IRECT(0.f, 0.f, float(textExtents.x_advance),
                     float(fontExtents.ascent + fontExtents.descent));
  return float(textExtents.x_advance);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_fill(mCairo);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  DrawRoundRect(color, bounds, 0.f, pBlend, thickness);
}

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius)
{
  const double r = std::min<double>(cornerRadius, 0.5 * std::min(bounds.W(), bounds.H()));
  if (r <= 0.0)
  {
    cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
    return;
  }
  constexpr double quarter = 0.5 * std::numbers::pi;
  cairo_new_sub_path(mCairo);
  cairo_arc(mCairo, bounds.R - r, bounds.T + r, r, -quarter, 0.0);
  cairo_arc(mCairo, bounds.R - r, bounds.B - r, r, 0.0, quarter);
  cairo_arc(mCairo, bounds.L + r, bounds.B - r, r, quarter, 2.0 * quarter);
  cairo_arc(mCairo, bounds.L + r, bounds.T + r, r, 2.0 * quarter, 3.0 * quarter);
  cairo_close_path(mCairo);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                              const IBlend* pBlend)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  PathRoundRect(bounds, cornerRadius);
  cairo_fill(mCairo);
}

void IGraphics::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                              const IBlend* pBlend, float thickness)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  PathRoundRect(bounds, cornerRadius);
  cairo_set_line_width(mCairo, thickness);
  cairo_stroke(mCairo);
}

void IGraphics::PathEllipse(const IRECT& bounds)
{
  cairo_save(mCairo);
  cairo_translate(mCairo, bounds.MW(), bounds.MH());
  cairo_scale(mCairo, std::max(bounds.W(), 1e-3f) / 2.0, std::max(bounds.H(), 1e-3f) / 2.0);
  cairo_new_sub_path(mCairo);
  cairo_arc(mCairo, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
  cairo_restore(mCairo);
}

void IGraphics::FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  PathEllipse(bounds);
  cairo_fill(mCairo);
}

void IGraphics::DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  PathEllipse(bounds);
  cairo_set_line_width(mCairo, thickness);
  cairo_stroke(mCairo);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                             float y3, const IBlend* pBlend)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_line_to(mCairo, x3, y3);
  cairo_close_path(mCairo);
  cairo_fill(mCairo);
}

void IGraphics::DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                         const IBlend* pBlend, float thickness)
{
  if (!mCairo)
    return;
  SetSourceColor(color, pBlend);
  cairo_move_to(mCairo, x1, y1);
  cairo_line_to(mCairo, x2, y2);
  cairo_set_line_width(mCairo, thickness);
  cairo_stroke(mCairo);
}

// ---- Frames ----

bool IGraphics::IsDirty() const
{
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
  region.swap(mDirtyRegions);
  auto collect = [&region](IControl* pControl) {
    if (pControl && pControl->IsDirty())
    {
      region.push_back(pControl->GetRECT().GetPadded(IControl::kClipMargin));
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
    const IRECT pixels = bounds.GetScaled(scale).GetPixelAligned().Intersect(surface);
    if (!pixels.Empty())
      pixelRects.push_back(pixels);
  }
  cairo_surface_t* pSurface = pixelRects.empty() ? nullptr : mBackend->BeginFrame();
  if (!pSurface)
    return false;

  mCairo = cairo_create(pSurface);
  for (const IRECT& pixels : pixelRects)
    cairo_rectangle(mCairo, pixels.L, pixels.T, pixels.W(), pixels.H());
  cairo_clip(mCairo);
  cairo_set_operator(mCairo, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mCairo);
  cairo_set_operator(mCairo, CAIRO_OPERATOR_OVER);
  cairo_scale(mCairo, scale, scale);

  auto meetsRegion = [&pixelRects, scale](const IControl& control) {
    const IRECT area = control.GetRECT().GetPadded(IControl::kClipMargin).GetScaled(scale);
    return std::any_of(pixelRects.begin(), pixelRects.end(),
                       [&area](const IRECT& pixels) { return pixels.Intersects(area); });
  };
  auto draw = [&](IControl* pControl) {
    if (pControl && !pControl->IsHidden() && meetsRegion(*pControl))
      DrawControl(*pControl);
  };
  for (const auto& pControl : mControls)
    draw(pControl.get());
  draw(mCornerResizer.get());
  draw(mValueEntry.get());

  cairo_destroy(mCairo);
  mCairo = nullptr;
  mBackend->EndFrame(pixelRects);
  return true;
}

void IGraphics::DrawControl(IControl& control)
{
  const IRECT clip = control.GetRECT().GetPadded(IControl::kClipMargin);
  cairo_save(mCairo);
  cairo_rectangle(mCairo, clip.L, clip.T, clip.W(), clip.H());
  cairo_clip(mCairo);
  control.Draw(*this);
  cairo_restore(mCairo);
}

// ---- Input ----

IControl* IGraphics::GetMouseControl(float x, float y, bool mouseOver) const
{
  if (mouseOver && !mEnableMouseOver)
    return nullptr;
  if (mCornerResizer && mCornerResizer->TakesMouse() && mCornerResizer->GetTargetRECT().Contains(x, y))
    return mCornerResizer.get();
  return GetControl(GetMouseControlIdx(x, y, mouseOver));
}

int IGraphics::GetMouseControlIdx(float x, float y, bool mouseOver) const
{
  if (mouseOver && !mEnableMouseOver)
    return -1;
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
  IControl* pControl = mMouseCapture;
  if (!pControl)
    return;
  mMouseCapture = nullptr;
  pControl->OnMouseUp(x, y, mod);
  EndGesture(*pControl);
}

void IGraphics::OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod)
{
  mMouseX = x;
  mMouseY = y;
  if (mMouseCapture)
    mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  if (mValueEntry)
    return;
  IControl* pControl = GetMouseControl(x, y, false);
  if (!pControl)
    return;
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
  if (hide == mCursorHidden)
    return;
  mCursorHidden = hide;
  if (hide)
  {
    mCursorLocked = lock;
    mHiddenCursorX = mMouseX;
    mHiddenCursorY = mMouseY;
    if (mBackend)
      mBackend->ShowCursor(false);
    return;
  }
  if (!mBackend)
    return;
  mBackend->ShowCursor(true);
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
  if (!pParam)
    return;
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
  std::unique_ptr<IValueEntryControl> pEntry = std::move(mValueEntry);
  SetRegionDirty(pEntry->GetRECT().GetPadded(IControl::kClipMargin));
  double value = 0.0;
  if (!commit || !pEntry->GetEnteredValue(value))
    return;
  IControl& target = pEntry->GetTarget();
  BeginGesture(target);
  target.SetValue(value, pEntry->GetValIdx());
  target.SetDirty(true, pEntry->GetValIdx());
  EndGesture(target);
}

void IGraphics::CloseValueEntry()
{
  if (!mValueEntry)
    return;
  SetRegionDirty(mValueEntry->GetRECT().GetPadded(IControl::kClipMargin));
  mValueEntry.reset();
}

} // namespace iplug::igraphics
