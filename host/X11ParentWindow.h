// A host's window on X11 for a plug-in's editor view: a top-level window on a display
// connection of the host's own, which the view's window is created in. It behaves as the
// SDK's editor host expects of an XEmbed embedder: the XEmbed atoms exist before any view is
// attached, and the host maps the plug-in's window itself once it carries its XEmbed
// information.
//
//   X11ParentWindow parent(0, 0, 468, 339);
//   view->attached(parent.GetHandle(), "X11EmbedWindowID");
//   parent.MapEmbeddedWindows();
//   X11Image picture = parent.Capture();
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vst3host {

// Pixels read back from the server, 0xRRGGBB, row by row.
struct X11Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class X11ParentWindow {
public:
  // Opens the display that DISPLAY names and shows a top-level window at (x, y) of the root.
  // Throws HostError when the display cannot be opened.
  X11ParentWindow(int x, int y, int width, int height);
  // Destroys the window (unless Destroy did) and closes the connection.
  ~X11ParentWindow();

  X11ParentWindow(const X11ParentWindow&) = delete;
  X11ParentWindow& operator=(const X11ParentWindow&) = delete;

  uint32_t GetXID() const;
  // The XID in the pointer value, as IPlugView::attached takes it.
  void* GetHandle() const;
  // Resizes the window; the server has done it on return.
  void Resize(int width, int height);
  // Destroys the window and with it every window inside, as a host that goes first does.
  void Destroy();

  // The windows created directly inside this one, oldest first.
  std::vector<uint32_t> GetChildren() const;
  // A window's XEmbed information {version, flags}; nothing when it carries none.
  std::optional<std::array<uint32_t, 2>> GetXEmbedInfo(uint32_t window) const;
  bool IsMapped(uint32_t window) const;
  // The size of a window in pixels.
  std::array<int, 2> GetSize(uint32_t window) const;
  // Maps every child that carries XEmbed information and is not mapped yet; returns how many.
  int MapEmbeddedWindows();

  // The window's pixels (with those of the windows inside it) as the server shows them.
  X11Image Capture() const;
  // The position of a window's top left corner on the root window.
  std::array<int, 2> GetRootPosition(uint32_t window) const;

  // The window that has the keyboard focus.
  uint32_t GetInputFocus() const;

  // Waits until the server has handled every request of this connection.
  void Sync() const;

private:
  struct Connection;
  std::unique_ptr<Connection> mX;
};

}  // namespace vst3host
