/*
 * Opens an XCB connection of its own, creates an override-redirect top-level window on the screen
 * that DISPLAY names, and answers queries about that window and its children. The private
 * Connection struct holds the connection, the chosen screen, the window and the _XEMBED_INFO atom,
 * and every method reaches the server through it. Each call that changes the window ends in Sync,
 * so the server has applied the change when the call returns. Each query makes one request and
 * waits for its reply, which XcbReply frees; when there is no reply, the query returns an empty or
 * zero result instead of throwing.
 */
#include "X11ParentWindow.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "HostError.h"
#include "XcbReply.h"

namespace vst3host {

namespace {

// An only_if_exists of 0 makes the server create the atom if it is not there yet; when there is no
// reply, the result is XCB_ATOM_NONE.
xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
  const XcbReply reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

// The destructor of X11ParentWindow runs before this member is destroyed, so the window is
// destroyed while the connection is still open.
struct X11ParentWindow::Connection {
  xcb_connection_t* connection = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_window_t window = XCB_NONE;
  xcb_atom_t xembedInfo = XCB_ATOM_NONE;

  // xcb_connect returns a connection object even when it fails, so this also frees a failed
  // connection when the constructor throws.
  ~Connection() {
    if (connection != nullptr) {
      xcb_disconnect(connection);
    }
  }
};

X11ParentWindow::X11ParentWindow(int x, int y, int width, int height)
    : mX(std::make_unique<Connection>()) {
  int screenNumber = 0;
  // xcb_connect stores here the screen number taken from DISPLAY, for example 0 for ":99".
  mX->connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(mX->connection)) {
    const char* display = std::getenv("DISPLAY");
    throw HostError(std::string("cannot open the X display \"") + (display ? display : "") +
                    "\" (the window tests run under the Xvfb that test.sh starts)");
  }
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(mX->connection));
  // The loop steps forward to that screen, and `rem` stops it at the last screen there is.
  for (int i = 0; i < screenNumber && roots.rem; ++i) {
    xcb_screen_next(&roots);
  }
  mX->screen = roots.data;
  // Hosts built like the SDK's look both atoms up without creating them.
  mX->xembedInfo = Intern(mX->connection, "_XEMBED_INFO");
  // The reply is ignored; the call is made only so that the atom exists.
  Intern(mX->connection, "_XEMBED");

  mX->window = xcb_generate_id(mX->connection);
  // Override-redirect: no window manager moves or decorates it.
  const uint32_t values[] = {mX->screen->black_pixel, 1};
  xcb_create_window(mX->connection, XCB_COPY_FROM_PARENT, mX->window, mX->screen->root,
                    static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, mX->screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(mX->connection, mX->window);
  Sync();
}

X11ParentWindow::~X11ParentWindow() {
  if (mX->window != XCB_NONE) {
    xcb_destroy_window(mX->connection, mX->window);
    Sync();
  }
}

uint32_t X11ParentWindow::GetXID() const { return mX->window; }

void* X11ParentWindow::GetHandle() const {
  // The XID is widened through uintptr_t, so the window 0x1200003 becomes the pointer value
  // 0x1200003.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mX->window));
}

void X11ParentWindow::Resize(int width, int height) {
  const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  xcb_configure_window(mX->connection, mX->window,
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  Sync();
}

void X11ParentWindow::Destroy() {
  if (mX->window == XCB_NONE) {
    return;
  }
  xcb_destroy_window(mX->connection, mX->window);
  // Resetting the field makes the destructor and later queries skip the window.
  mX->window = XCB_NONE;
  Sync();
}

std::vector<uint32_t> X11ParentWindow::GetChildren() const {
  std::vector<uint32_t> children;
  // After Destroy there is no window left to query.
  if (mX->window == XCB_NONE) {
    return children;
  }
  const XcbReply tree(
      xcb_query_tree_reply(mX->connection, xcb_query_tree(mX->connection, mX->window), nullptr));
  if (tree) {
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    children.assign(first, first + xcb_query_tree_children_length(tree.get()));
  }
  return children;
}

std::optional<std::array<uint32_t, 2>> X11ParentWindow::GetXEmbedInfo(uint32_t window) const {
  const XcbReply property(xcb_get_property_reply(
      mX->connection,
      xcb_get_property(mX->connection, 0, window, mX->xembedInfo, XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
      nullptr));
  // The property is read from offset 0 for two 32-bit units; the format and 8-byte checks make
  // sure that both values are there.
  if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 8) {
    return std::nullopt;
  }
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
  return std::array<uint32_t, 2>{values[0], values[1]};
}

bool X11ParentWindow::IsMapped(uint32_t window) const {
  const XcbReply attributes(xcb_get_window_attributes_reply(
      mX->connection, xcb_get_window_attributes(mX->connection, window), nullptr));
  // A window that is viewable or unviewable counts as mapped; a failed request, as for a window
  // that is gone, counts as unmapped.
  return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::array<int, 2> X11ParentWindow::GetSize(uint32_t window) const {
  const XcbReply geometry(
      xcb_get_geometry_reply(mX->connection, xcb_get_geometry(mX->connection, window), nullptr));
  if (!geometry) {
    return {0, 0};
  }
  return {geometry->width, geometry->height};
}

int X11ParentWindow::MapEmbeddedWindows() {
  int mapped = 0;
  // Each child costs up to two round trips, one for its XEmbed information and one for its map
  // state.
  for (const uint32_t child : GetChildren()) {
    if (GetXEmbedInfo(child) && !IsMapped(child)) {
      xcb_map_window(mX->connection, child);
      ++mapped;
    }
  }
  Sync();
  return mapped;
}

X11Image X11ParentWindow::Capture() const {
  // The size is asked of the server, so a Resize is taken into account.
  const std::array<int, 2> size = GetSize(mX->window);
  X11Image image;
  const XcbReply reply(xcb_get_image_reply(
      mX->connection,
      xcb_get_image(mX->connection, XCB_IMAGE_FORMAT_Z_PIXMAP, mX->window, 0, 0,
                    static_cast<uint16_t>(size[0]), static_cast<uint16_t>(size[1]), ~0u),
      nullptr));
  const size_t count = static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]);
  // At depth 24, ZPixmap data uses 4 bytes per pixel; for example, 468×339 must come to 634608
  // bytes.
  if (!reply || reply->depth != 24 ||
      static_cast<size_t>(xcb_get_image_data_length(reply.get())) != count * 4) {
    throw HostError("the window's pixels cannot be read (a 24-bit screen is needed)");
  }
  image.width = size[0];
  image.height = size[1];
  image.pixels.resize(count);
  std::memcpy(image.pixels.data(), xcb_get_image_data(reply.get()), count * 4);
  for (uint32_t& pixel : image.pixels) {
    // Clears the byte above the 24 colour bits so that pixels compare as plain 24-bit values.
    pixel &= 0xFFFFFF;
  }
  return image;
}

std::array<int, 2> X11ParentWindow::GetRootPosition(uint32_t window) const {
  // Converts the window's (0, 0) into root coordinates.
  const XcbReply translated(xcb_translate_coordinates_reply(
      mX->connection, xcb_translate_coordinates(mX->connection, window, mX->screen->root, 0, 0),
      nullptr));
  if (!translated) {
    return {0, 0};
  }
  return {translated->dst_x, translated->dst_y};
}

uint32_t X11ParentWindow::GetInputFocus() const {
  const XcbReply focus(
      xcb_get_input_focus_reply(mX->connection, xcb_get_input_focus(mX->connection), nullptr));
  return focus ? focus->focus : XCB_NONE;
}

void X11ParentWindow::Sync() const {
  // The server answers requests in order, so once this reply arrives, every earlier request has
  // been handled; the reply itself is discarded.
  std::free(xcb_get_input_focus_reply(mX->connection, xcb_get_input_focus(mX->connection),
                                      nullptr));
}

}  // namespace vst3host
