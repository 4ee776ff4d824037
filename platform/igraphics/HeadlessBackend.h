#pragma once

#include <string>
#include <vector>

#include "IColor.h"
#include "IGraphicsBackend.h"

namespace iplug::igraphics
{

// Draws into an offscreen cairo image surface (ARGB32) and shows nothing: the backend of an
// editor opened without a parent window, of tests and of tools. Besides the backend's duties
// it lets a caller read what was drawn.
//
//   graphics.OpenWindow(nullptr);   // attaches a HeadlessBackend
//   graphics.DrawDirty();
//   auto* pHeadless = static_cast<HeadlessBackend*>(graphics.GetBackend());
//   IColor c = pHeadless->GetPixel(10, 20);
class HeadlessBackend : public IGraphicsBackend
{
public:
  // screenScale: the pixels per window unit this pretend screen has (1 for a plain screen).
  explicit HeadlessBackend(float screenScale = 1.f);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  void* GetWindow() const override { return nullptr; }
  float GetScreenScale() const override { return mScreenScale; }
  void SetScreenScale(float scale) override;
  void SetSize(int pixelWidth, int pixelHeight) override;
  cairo_surface_t* BeginFrame() override;
  void EndFrame(const std::vector<IRECT>& pixelRects) override;
  void ShowCursor(bool show) override { mCursorShown = show; }
  void MoveCursor(float pixelX, float pixelY) override;

  int PixelWidth() const { return mWidth; }
  int PixelHeight() const { return mHeight; }
  // The colour at a pixel, not premultiplied; transparent outside the surface.
  IColor GetPixel(int x, int y) const;
  // Writes the surface as a PNG file.
  bool WritePNG(const std::string& path) const;
  // Frames drawn so far, and the pixel rectangles the last one changed.
  int NFrames() const { return mNFrames; }
  const std::vector<IRECT>& GetLastFrameRects() const { return mLastFrameRects; }
  bool IsCursorShown() const { return mCursorShown; }
  float GetCursorX() const { return mCursorX; }
  float GetCursorY() const { return mCursorY; }

private:
  float mScreenScale;
  int mWidth = 0;
  int mHeight = 0;
  cairo_surface_t* mSurface = nullptr;
  int mNFrames = 0;
  std::vector<IRECT> mLastFrameRects;
  bool mCursorShown = true;
  float mCursorX = 0.f;
  float mCursorY = 0.f;
};

} // namespace iplug::igraphics
