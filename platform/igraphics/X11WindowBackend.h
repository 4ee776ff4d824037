#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IGraphicsBackend.h"

namespace iplug::igraphics
{

class IGraphics;

// The editor's window inside a host's parent window on X11, on a display connection of its
// own (XCB), drawn through cairo.
//
// The window is created directly as a child of the parent, carries the XEmbed information
// (_XEMBED_INFO, version 0, not mapped) and is left for the host to map; the server has both
// by the time the constructor returns. Frames are drawn into an offscreen image of the
// window's pixel size and only their changed rectangles are copied to the window; an exposed
// area is copied again from that image.
//
// Nothing runs on its own: the host's run loop watches GetEventFD() and calls ProcessEvents(),
// which delivers the pointer (press, drag, release, wheel, double click, hovering) and the keys
// to the context in layout units. While a value entry is open the window has the keyboard
// focus, so that typing reaches it; when the entry closes, the focus goes back to the parent.
//
// A parent that is destroyed first takes the window with it: X errors of this connection are
// events like any other and are dropped, and the backend stops drawing once its window is gone.
//
//   auto pBackend = std::make_unique<X11WindowBackend>(graphics, parentXID, 468, 339, 1.f);
//   if (pBackend->IsOpen())
//     graphics.AttachBackend(std::move(pBackend));
class X11WindowBackend : public IGraphicsBackend
{
public:
  // Opens the display named by DISPLAY and creates the window in parent, pixelWidth x
  // pixelHeight. IsOpen() tells whether that worked, GetError() why not.
  X11WindowBackend(IGraphics& graphics, uint32_t parent, int pixelWidth, int pixelHeight,
                   float screenScale);
  // Destroys the window (if the parent has not taken it already) and closes the connection.
  ~X11WindowBackend() override;
  X11WindowBackend(const X11WindowBackend&) = delete;
  X11WindowBackend& operator=(const X11WindowBackend&) = delete;

  bool IsOpen() const;
  const std::string& GetError() const { return mError; }

  // The window's XID in the pointer value.
  void* GetWindow() const override;
  float GetScreenScale() const override { return mScreenScale; }
  void SetScreenScale(float scale) override;
  void SetSize(int pixelWidth, int pixelHeight) override;
  cairo_surface_t* BeginFrame() override;
  void EndFrame(const std::vector<IRECT>& pixelRects) override;
  void ShowCursor(bool show) override;
  void MoveCursor(float pixelX, float pixelY) override;
  int GetEventFD() const override;
  bool ProcessEvents() override;

private:
  // The display connection with everything that names X11 types; it also reads the events.
  struct Connection;

  void Open(uint32_t parent);
  // Events, in pixels of the window; state is the X11 mask of buttons and modifiers held.
  void OnPress(int button, int pixelX, int pixelY, unsigned state, uint32_t time);
  void OnRelease(int button, int pixelX, int pixelY, unsigned state);
  void OnMotion(int pixelX, int pixelY, unsigned state);
  void OnLeave(unsigned state);
  void OnKey(int keycode, unsigned state, uint32_t time);
  // Takes the keyboard while a value entry is open, and gives it back to the parent after.
  void UpdateKeyboardFocus(uint32_t time);
  void OnExposed(const IRECT& pixels, bool lastOfSeries);
  void LoadKeyboardMapping();
  // Copies the rectangles (pixels) from the offscreen image to the window.
  void CopyToWindow(const std::vector<IRECT>& pixelRects);
  float PixelsPerLayoutUnit() const;

  IGraphics& mGraphics;
  std::unique_ptr<Connection> mX;
  std::string mError;
  float mScreenScale;
  int mWidth;
  int mHeight;
  cairo_surface_t* mImage = nullptr;
  // Areas the server reported exposed, copied again once the last of a series arrived.
  std::vector<IRECT> mExposed;

  // The pointer in layout units, as last seen.
  float mMouseX = 0.f;
  float mMouseY = 0.f;
  // The press a double click is measured against: server time (ms), pixels, button.
  uint32_t mLastPressTime = 0;
  int mLastPressX = 0;
  int mLastPressY = 0;
  int mLastPressButton = 0;
  bool mLastPressWasDouble = false;
  // A press of the left or right button went to the context and its release has not.
  bool mPressOpen = false;

  // The keyboard mapping: keysymsPerKeycode symbols for every keycode from minKeycode on.
  std::vector<uint32_t> mKeysyms;
  int mMinKeycode = 0;
  int mKeysymsPerKeycode = 0;
};

} // namespace iplug::igraphics
