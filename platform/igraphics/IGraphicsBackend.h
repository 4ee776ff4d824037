#pragma once

#include <vector>

#include "IRECT.h"

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics
{

// What the graphics context needs from the place it draws into: an offscreen image for
// tests and tools (HeadlessBackend), or a window inside a host's parent window. Platform
// types stay inside the backend; the context sees cairo surfaces and pixels only.
//
// The context drives it: SetSize whenever the editor's size in pixels changes (and once when
// the backend is attached), BeginFrame / EndFrame around every frame it draws. A window
// backend delivers the pointer and keys to the context's On* calls in layout units (pixels
// divided by the context's draw scale times the screen scale) from ProcessEvents; the host's
// run loop calls that when GetEventFD turns readable, and draws frames through the context
// (IGraphics::OnFrameTimer). User-interface thread only.
class IGraphicsBackend
{
public:
  virtual ~IGraphicsBackend() = default;

  // The platform view handle of a window backend; nullptr when there is no window.
  virtual void* GetWindow() const = 0;
  // Pixels per window unit of the screen the editor is shown on; SetSize follows a change.
  virtual float GetScreenScale() const = 0;
  virtual void SetScreenScale(float scale) = 0;
  // The editor's size in pixels: the window and the frame surface follow it.
  virtual void SetSize(int pixelWidth, int pixelHeight) = 0;
  // The surface to draw the next frame into, the editor's pixel size, kept from frame to
  // frame (only the dirty region of a frame is drawn).
  virtual cairo_surface_t* BeginFrame() = 0;
  // The frame is drawn: the pixel rectangles listed changed and are to be shown.
  virtual void EndFrame(const std::vector<IRECT>& pixelRects) = 0;
  virtual void ShowCursor(bool show) = 0;
  // Puts the pointer at a position in the editor's pixels.
  virtual void MoveCursor(float pixelX, float pixelY) = 0;
  // The file descriptor that turns readable when the window has events; -1 without a window.
  virtual int GetEventFD() const { return -1; }
  // Handles every event waiting; false once the window is gone for good.
  virtual bool ProcessEvents() { return true; }
};

} // namespace iplug::igraphics
