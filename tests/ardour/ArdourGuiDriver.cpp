// ardour-gui-driver: what the Ardour GUI test does on the display (DISPLAY), as a user and a
// window manager would. Top-level windows are found by a part of their title; the editor is the
// window inside one that carries XEmbed information, the plug-in's own.
//
//   ardour-gui-driver wait-editor TITLE REFERENCE.png SECONDS OUT.png
//       Waits until the editor in the window TITLE is shown and its pixels are those of
//       REFERENCE.png; writes the last pixels read to OUT.png either way.
//   ardour-gui-driver drag TITLE X Y DY
//       Drags with the left button in the editor from (X, Y), pixels of the editor, DY pixels
//       down (up when negative).
//   ardour-gui-driver wheel TITLE X Y NOTCHES
//       Turns the wheel over (X, Y) of the editor by NOTCHES, up when positive.
//   ardour-gui-driver right-click TITLE X Y SECONDS
//       Right-clicks on (X, Y) of the editor and waits for a menu of the host (a new top-level
//       window that no window manager handles): says whether one showed within SECONDS, and
//       closes it with Escape when it did.
//   ardour-gui-driver control-key TITLE KEY
//       Gives the window TITLE the keyboard and types Control and the letter KEY.
//   ardour-gui-driver close TITLE SECONDS
//       Asks the window TITLE to close as a window manager does (WM_DELETE_WINDOW) and waits
//       until it is hidden.
//
// Exits with 0 when the step worked, 1 with a line on stderr when not, 2 on a usage error.
#include <cairo.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Pictures.h"
#include "X11Driver.h"
#include "XcbReply.h"

using vst3host::XcbReply;
using vst3host::X11Image;

namespace
{

// A channel may differ this much; this share of the pixels may differ more (text antialiasing
// of another font renderer state).
constexpr int kTolerance = 2;
constexpr double kAllowedFraction = 0.002;

// A failed step, told in one line.
class StepFailed : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

class Display
{
public:
  Display()
  {
    int screen = 0;
    mConnection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(mConnection))
      throw StepFailed("cannot open the X display");
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
    for (int i = 0; i < screen && roots.rem; ++i)
      xcb_screen_next(&roots);
    mRoot = roots.data->root;
  }
  ~Display() { xcb_disconnect(mConnection); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  xcb_atom_t Atom(const char* name) const
  {
    const XcbReply reply(xcb_intern_atom_reply(
      mConnection, xcb_intern_atom(mConnection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }

  // The top-level window whose title holds title, shown or not.
  std::optional<xcb_window_t> FindTopLevel(const std::string& title) const
  {
    for (const xcb_window_t window : Children(mRoot))
    {
      if (Title(window).find(title) != std::string::npos)
        return window;
    }
    return std::nullopt;
  }

  std::optional<xcb_window_t> FindEmbedded(xcb_window_t window) const
  {
    const xcb_atom_t embedInfo = Atom("_XEMBED_INFO");
    for (const xcb_window_t child : Children(window))
    {
      if (HasProperty(child, embedInfo))
        return child;
      if (const auto inner = FindEmbedded(child))
        return inner;
    }
    return std::nullopt;
  }

  // The top-level windows shown that no window manager handles: menus and tooltips.
  std::set<xcb_window_t> ShownPopups() const
  {
    std::set<xcb_window_t> popups;
    for (const xcb_window_t window : Children(mRoot))
    {
      const XcbReply attributes(xcb_get_window_attributes_reply(
        mConnection, xcb_get_window_attributes(mConnection, window), nullptr));
      if (attributes && attributes->override_redirect &&
          attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        popups.insert(window);
    }
    return popups;
  }

  bool IsViewable(xcb_window_t window) const
  {
    const XcbReply attributes(xcb_get_window_attributes_reply(
      mConnection, xcb_get_window_attributes(mConnection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  }

  std::pair<int, int> RootPosition(xcb_window_t window) const
  {
    const XcbReply reply(xcb_translate_coordinates_reply(
      mConnection, xcb_translate_coordinates(mConnection, window, mRoot, 0, 0), nullptr));
    if (!reply)
      throw StepFailed("the window is gone");
    return {reply->dst_x, reply->dst_y};
  }

  X11Image Capture(xcb_window_t window) const
  {
    const XcbReply geometry(
      xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr));
    if (!geometry)
      return {};
    const XcbReply image(xcb_get_image_reply(
      mConnection,
      xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                    geometry->height, ~0u),
      nullptr));
    X11Image picture;
    const size_t count = size_t(geometry->width) * geometry->height;
    if (!image || image->depth != 24 || size_t(xcb_get_image_data_length(image.get())) != count * 4)
      return picture;
    picture.width = geometry->width;
    picture.height = geometry->height;
    const auto* pData = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    picture.pixels.reserve(count);
    for (size_t i = 0; i < count; ++i)
      picture.pixels.push_back(pData[i] & 0xffffff);
    return picture;
  }

  void Focus(xcb_window_t window) const
  {
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    Sync();
  }

  // The message a window manager sends when the user closes a window.
  void AskToClose(xcb_window_t window) const
  {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    Sync();
  }

private:
  std::vector<xcb_window_t> Children(xcb_window_t window) const
  {
    const XcbReply tree(
      xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr));
    if (!tree)
      return {};
    const xcb_window_t* pFirst = xcb_query_tree_children(tree.get());
    return {pFirst, pFirst + xcb_query_tree_children_length(tree.get())};
  }

  std::string Title(xcb_window_t window) const
  {
    for (const xcb_atom_t property : {Atom("_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)})
    {
      const XcbReply reply(xcb_get_property_reply(
        mConnection,
        xcb_get_property(mConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr));
      if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<size_t>(xcb_get_property_value_length(reply.get()))};
    }
    return {};
  }

  bool HasProperty(xcb_window_t window, xcb_atom_t property) const
  {
    const XcbReply reply(xcb_get_property_reply(
      mConnection,
      xcb_get_property(mConnection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
      nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
  }

  void Sync() const
  {
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
  }

  xcb_connection_t* mConnection = nullptr;
  xcb_window_t mRoot = XCB_NONE;
};

void WritePng(const X11Image& picture, const std::string& path)
{
  if (picture.pixels.empty())
    return;
  cairo_surface_t* pSurface =
    cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  const int stride = cairo_image_surface_get_stride(pSurface);
  unsigned char* pData = cairo_image_surface_get_data(pSurface);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(pData + size_t(y) * stride, &picture.pixels[size_t(y) * picture.width],
                size_t(picture.width) * 4);
  cairo_surface_mark_dirty(pSurface);
  cairo_surface_write_to_png(pSurface, path.c_str());
  cairo_surface_destroy(pSurface);
}

using Clock = std::chrono::steady_clock;

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

xcb_window_t TopLevel(const Display& display, const std::string& title)
{
  if (const auto window = display.FindTopLevel(title))
    return *window;
  throw StepFailed("no window \"" + title + "\"");
}

xcb_window_t Editor(const Display& display, const std::string& title)
{
  if (const auto editor = display.FindEmbedded(TopLevel(display, title)))
    return *editor;
  throw StepFailed("the window \"" + title + "\" holds no embedded editor");
}

void WaitEditor(const std::string& title, const std::string& reference, double seconds,
                const std::string& out)
{
  const Display display;
  const X11Image expected = ReadPng(reference);
  if (expected.pixels.empty())
    throw StepFailed("cannot read " + reference);
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  std::string state = "no window \"" + title + "\"";
  X11Image last;
  for (;; Pause(250))
  {
    const auto topLevel = display.FindTopLevel(title);
    const auto editor = topLevel ? display.FindEmbedded(*topLevel) : std::nullopt;
    if (topLevel)
      state = editor ? "the editor is hidden" : "the window holds no embedded editor";
    if (editor && display.IsViewable(*editor))
    {
      last = display.Capture(*editor);
      const auto differences = ComparePictures(last, expected, kTolerance);
      if (!differences)
        state = "the editor is " + std::to_string(last.width) + " x " + std::to_string(last.height) +
                " pixels, not " + std::to_string(expected.width) + " x " +
                std::to_string(expected.height);
      else if (differences->count <= kAllowedFraction * double(last.pixels.size()))
        break;
      else
        state = std::to_string(differences->count) + " pixels differ from " + reference;
    }
    if (Clock::now() > deadline)
    {
      WritePng(last, out);
      throw StepFailed(state);
    }
  }
  WritePng(last, out);
  std::printf("the editor is shown as %s\n", reference.c_str());
}

// Moves the pointer over (x, y) of the editor in the window title and gives the host time to
// see it arrive; returns the editor's top-left corner on the screen.
std::pair<int, int> PointAtEditor(const Display& display, X11Driver& driver,
                                  const std::string& title, int x, int y)
{
  const std::pair<int, int> corner = display.RootPosition(Editor(display, title));
  driver.MoveTo(corner.first + x, corner.second + y);
  Pause(100);
  return corner;
}

void Drag(const std::string& title, int x, int y, int dy)
{
  const Display display;
  X11Driver driver;
  const auto [left, top] = PointAtEditor(display, driver, title, x, y);
  driver.Press(1);
  Pause(100);
  // In steps, with time for the host's run loop to hand each to the editor.
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i)
  {
    driver.MoveTo(left + x, top + y + dy * i / kSteps);
    Pause(50);
  }
  driver.Release(1);
  Pause(100);
}

void Wheel(const std::string& title, int x, int y, int notches)
{
  const Display display;
  X11Driver driver;
  PointAtEditor(display, driver, title, x, y);
  const int button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i)
  {
    driver.Press(button);
    driver.Release(button);
    Pause(50);
  }
  Pause(100);
}

void RightClick(const std::string& title, int x, int y, double seconds)
{
  const Display display;
  const std::set<xcb_window_t> before = display.ShownPopups();
  X11Driver driver;
  PointAtEditor(display, driver, title, x, y);
  driver.Press(3);
  Pause(50);
  driver.Release(3);
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  std::optional<xcb_window_t> menu;
  for (; !menu && Clock::now() < deadline; Pause(100))
  {
    for (const xcb_window_t window : display.ShownPopups())
    {
      if (!before.count(window))
        menu = window;
    }
  }
  if (!menu)
  {
    std::printf("the host showed no menu\n");
    return;
  }
  driver.Key(0xff1b); // Escape
  const auto closing = Clock::now() + std::chrono::duration<double>(seconds);
  for (; display.IsViewable(*menu); Pause(100))
  {
    if (Clock::now() > closing)
      throw StepFailed("the host's menu did not close on Escape");
  }
  std::printf("the host showed its menu, which Escape closed\n");
}

void ControlKey(const std::string& title, char key)
{
  const Display display;
  display.Focus(TopLevel(display, title));
  X11Driver driver;
  driver.Key(static_cast<unsigned char>(key), false, true);
}

void Close(const std::string& title, double seconds)
{
  const Display display;
  const xcb_window_t window = TopLevel(display, title);
  display.AskToClose(window);
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (display.IsViewable(window))
  {
    if (Clock::now() > deadline)
      throw StepFailed("the window \"" + title + "\" is still shown");
    Pause(100);
  }
}

int Usage()
{
  std::fprintf(stderr, "usage: ardour-gui-driver wait-editor TITLE REFERENCE.png SECONDS OUT.png\n"
                       "       ardour-gui-driver drag TITLE X Y DY\n"
                       "       ardour-gui-driver wheel TITLE X Y NOTCHES\n"
                       "       ardour-gui-driver right-click TITLE X Y SECONDS\n"
                       "       ardour-gui-driver control-key TITLE KEY\n"
                       "       ardour-gui-driver close TITLE SECONDS\n");
  return 2;
}

} // namespace

int main(int argc, char** argv)
{
  const std::vector<std::string> args(argv + 1, argv + argc);
  try
  {
    if (args.size() == 5 && args[0] == "wait-editor")
      WaitEditor(args[1], args[2], std::stod(args[3]), args[4]);
    else if (args.size() == 5 && args[0] == "drag")
      Drag(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]));
    else if (args.size() == 5 && args[0] == "wheel")
      Wheel(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stoi(args[4]));
    else if (args.size() == 5 && args[0] == "right-click")
      RightClick(args[1], std::stoi(args[2]), std::stoi(args[3]), std::stod(args[4]));
    else if (args.size() == 3 && args[0] == "control-key" && args[2].size() == 1)
      ControlKey(args[1], args[2][0]);
    else if (args.size() == 3 && args[0] == "close")
      Close(args[1], std::stod(args[2]));
    else
      return Usage();
  }
  catch (const std::invalid_argument&)
  {
    return Usage();
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "ardour-gui-driver %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
  return 0;
}
