// The graphics context's drawing primitives: bitmaps, text and shapes, drawn with the frame's
// cairo context inside a control's Draw.
#include "IGraphics.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <numbers>

namespace iplug::igraphics
{

namespace
{

// cairo's pixel library (pixman) allocates at load time what it never frees. A module that draws
// keeps cairo loaded from its own loading on, so that a host that unloads and loads it again
// loses nothing.
const bool kCairoStaysLoaded = [] {
  // dladdr finds the shared object that holds cairo_create. RTLD_NOLOAD makes dlopen succeed only
  // if that object is already loaded, and RTLD_NODELETE keeps it mapped even after every dlclose;
  // the returned handle is never closed.
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(&cairo_create), &info) && info.dli_fname &&
         dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}();

} // namespace

// cairo takes colour components from 0 to 1, and the blend weight scales only alpha: A 128 at
// weight 0.5 gives about 0.25.
void IGraphics::SetSourceColor(const IColor& color, const IBlend* pBlend)
{
  cairo_set_source_rgba(mCairo, color.R / 255.0, color.G / 255.0, color.B / 255.0,
                        color.A / 255.0 * BlendWeight(pBlend));
}

// Frames are numbered from 1 and clamped, so 0 or less shows the first and more than N shows the
// last. A 300-pixel-wide strip of 3 horizontal frames gives frameW 100, and frame 2 starts at x
// 100. Integer division drops leftover pixels: 301 / 3 is still 100.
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

// srcX and srcY are layout units turned into the image's pixels (at scale 2, srcX 10 starts at
// pixel 20), and the region runs to the image's far edges. A negative offset draws nothing.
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

// x, y, w and h are in the image's pixels, and the region's top-left sits at dest's top-left.
// shown clips to whichever is smaller, dest or the region's size in layout units: a 200-pixel
// region of a 2x image is 100 units wide, so an 80-unit dest cuts it at 80.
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
  // The sub-surface is a view onto the source surface's pixels with its own origin, so the pattern
  // starts at the frame and PAD repeats that frame's edge pixels. It is destroyed after painting.
  cairo_surface_t* pRegion =
    cairo_surface_create_for_rectangle(fromHalf ? image.GetHalfSurface() : image.GetSurface(),
                                       x * toSource, y * toSource, w * toSource, h * toSource);
  // save and restore undo the clip and transform, so the caller's later drawing is unaffected.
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

// Looks the font up by its ID and converts the text size with the font's em-per-size factor. An
// unregistered ID returns false and leaves cr's font as it was.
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
  // The state was saved before the font was chosen, so the failure path must restore it too.
  if (!SelectFont(mCairo, text))
  {
    cairo_restore(mCairo);
    return;
  }
  cairo_text_extents_t textExtents;
  cairo_text_extents(mCairo, str, &textExtents);
  cairo_font_extents_t fontExtents;
  cairo_font_extents(mCairo, &fontExtents);

  // Alignment uses the advance width, not the ink. With bounds from 0 to 100 and an advance of 40,
  // Center gives x 30 and Far gives x 60.
  double x = bounds.L;
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - 0.5 * textExtents.x_advance;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - textExtents.x_advance;
  // y is the baseline. Middle centres the span from ascent to descent on the middle line: with
  // ascent 10, descent 3 and MH 50, y is 53.5.
  double y = bounds.T + fontExtents.ascent;
  if (text.mVAlign == EVAlign::Middle)
    y = bounds.MH() + 0.5 * (fontExtents.ascent - fontExtents.descent);
  else if (text.mVAlign == EVAlign::Bottom)
    y = bounds.B - fontExtents.descent;

  // Rotates by mAngle degrees about the centre of bounds.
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

// Works outside a frame too. A 1x1 context is made once and kept in mMeasureCairo; its surface is
// released at once because the context holds its own reference. An unknown font measures as zero,
// and the height is the font's ascent plus descent, not the string's ink.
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

// A corner radius of 0 makes PathRoundRect draw a plain rectangle.
void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend, float thickness)
{
  DrawRoundRect(color, bounds, 0.f, pBlend, thickness);
}

void IGraphics::PathRoundRect(const IRECT& bounds, float cornerRadius)
{
  // The radius is capped at half the shorter side: 40x20 with radius 15 gives 10, so the short
  // ends become half circles. A radius of zero or less falls back to a rectangle.
  const double r = std::min<double>(cornerRadius, 0.5 * std::min(bounds.W(), bounds.H()));
  if (r <= 0.0)
  {
    cairo_rectangle(mCairo, bounds.L, bounds.T, bounds.W(), bounds.H());
    return;
  }
  constexpr double quarter = 0.5 * std::numbers::pi;
  // A new sub-path keeps the first arc from being joined by a line to the current point; the arcs
  // then go clockwise from the top-right corner.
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

// Draws a unit circle under a matrix that stretches it to bounds. cairo stores the path in device
// space, so it keeps its shape after the restore, and a later stroke uses an unstretched line
// width. The 1e-3 floor keeps the matrix invertible for zero width or height.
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

} // namespace iplug::igraphics
