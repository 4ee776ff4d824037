/*
 * Embeds a child window in a host's X11 parent over its own XCB connection, and moves pixels and
 * input between that window and the graphics context. Open creates the window with the parent's
 * depth and visual, a cairo surface on it, an offscreen ARGB image of the same size, and the
 * keyboard map. Connection holds every X11 handle and frees them in its destructor. Frames are
 * drawn into the image, and EndFrame and exposures copy rectangles of it to the window.
 * ProcessEvents drains the queue through Dispatch, whose handlers convert window pixels to layout
 * units before calling IGraphics.
 */
#include "X11WindowBackend.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "IGraphics.h"
#include "X11Keys.h"

namespace iplug::igraphics
{

namespace
{

// A second press of the same button this soon and this close makes a double click.
constexpr uint32_t kDoubleClickMs = 400;
// Measured on each axis separately in window pixels, so a second press 4 px right and 4 px down
// still counts.
constexpr int kDoubleClickDistance = 4;

// XEmbed information: protocol version 0, and no flags: XEMBED_MAPPED (1) stays clear, since
// the host maps the window itself. An embedder that waits to be asked gets the flag later.
constexpr uint32_t kXEmbedInfo[] = {0, 0};
// Same layout as kXEmbedInfo, but with the flag word set; AskToBeShown writes it only while the
// window is unmapped.
constexpr uint32_t kXEmbedInfoMapped[] = {0, 1};

// Dispatch receives only the events selected here when the window is created; structure notify
// brings the destroy notice that sets windowGone.
constexpr uint32_t kEventMask =
  XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
  XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS |
  XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// Builds the pointer modifiers from an X11 state mask: buttons 1 and 3, then Shift, Control and
// Mod1, in that argument order.
IMouseMod ModifiersOf(unsigned state)
{
  return IMouseMod((state & XCB_BUTTON_MASK_1) != 0, (state & XCB_BUTTON_MASK_3) != 0,
                   (state & XCB_MOD_MASK_SHIFT) != 0, (state & XCB_MOD_MASK_CONTROL) != 0,
                   (state & XCB_MOD_MASK_1) != 0);
}

// A reply of XCB that frees itself.
template <class Reply>
struct ReplyPtr
{
  explicit ReplyPtr(Reply* p) : pReply(p) {}
  // XCB allocates replies with malloc, so they are released with free; free on a null pointer does
  // nothing, so a failed request needs no check here.
  ~ReplyPtr() { std::free(pReply); }
  // A copy would free the same reply twice.
  ReplyPtr(const ReplyPtr&) = delete;
  ReplyPtr& operator=(const ReplyPtr&) = delete;
  Reply* operator->() const { return pReply; }
  explicit operator bool() const { return pReply != nullptr; }
  Reply* pReply;
};

xcb_atom_t InternAtom(xcb_connection_t* pConnection, const char* name)
{
  // only_if_exists is 0, so the server creates the atom if it lacks it; the reply costs a round
  // trip, and a failed reply yields XCB_ATOM_NONE.
  const ReplyPtr reply(xcb_intern_atom_reply(
    pConnection, xcb_intern_atom(pConnection, 0, static_cast<uint16_t>(std::strlen(name)), name),
    nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// True when the checked request succeeded; waits for the server's answer.
bool Succeeded(xcb_connection_t* pConnection, xcb_void_cookie_t cookie)
{
  // Blocks until the server has answered the request; the error's contents are discarded and only
  // its presence counts.
  xcb_generic_error_t* pError = xcb_request_check(pConnection, cookie);
  std::free(pError);
  return pError == nullptr;
}

// Walks every depth of the screen and every visual within it; null when the id is not among them,
// which Open reports as an error.
xcb_visualtype_t* FindVisual(const xcb_screen_t& screen, xcb_visualid_t visual)
{
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths))
  {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals))
    {
      if (visuals.data->visual_id == visual)
        return visuals.data;
    }
  }
  return nullptr;
}

} // namespace

struct X11WindowBackend::Connection
{
  xcb_connection_t* pConnection = nullptr;
  // XCB_NONE until Open's create request has succeeded.
  xcb_window_t window = XCB_NONE;
  // Receives the keyboard focus back when a value entry closes.
  xcb_window_t parent = XCB_NONE;
  // Used as both the name and the type of the XEmbed property, here and in AskToBeShown.
  xcb_atom_t embedInfo = XCB_ATOM_NONE;
  // The window took the keyboard for a value entry and gives it back to the parent after.
  bool hasFocus = false;
  // The parent destroyed the window (or it never came to be): nothing more to draw or free.
  bool windowGone = true;
  cairo_surface_t* pWindowSurface = nullptr;
  // Made on the first ShowCursor(false), reused for every later hide, and freed by the destructor.
  xcb_cursor_t invisibleCursor = XCB_NONE;
  xcb_pixmap_t cursorPixmap = XCB_NONE;

  // The cairo surface and device go first, then the cursor and pixmap, then the window, and the
  // disconnect comes last; each step needs the connection still open.
  ~Connection()
  {
    if (pWindowSurface)
    {
      // cairo keeps a device per connection: it must let go before the connection closes.
      cairo_device_t* pDevice = cairo_device_reference(cairo_surface_get_device(pWindowSurface));
      cairo_surface_destroy(pWindowSurface);
      // The extra reference keeps the device alive after the surface is destroyed, so that it can
      // be finished and cairo's hold on the connection released.
      cairo_device_finish(pDevice);
      cairo_device_destroy(pDevice);
    }
    if (!pConnection)
      return;
    if (invisibleCursor != XCB_NONE)
      xcb_free_cursor(pConnection, invisibleCursor);
    if (cursorPixmap != XCB_NONE)
      xcb_free_pixmap(pConnection, cursorPixmap);
    if (!windowGone)
    {
      // Checked, so that a window that died meanwhile costs an error reply and no more.
      Succeeded(pConnection, xcb_destroy_window_checked(pConnection, window));
    }
    xcb_disconnect(pConnection);
  }

  // Also true once the server has dropped the connection; IsOpen and ProcessEvents both stop on
  // it.
  bool Broken() const { return !pConnection || xcb_connection_has_error(pConnection) != 0; }

  // Routes one event to the backend's handler. As a nested type, Connection can reach the
  // backend's private members.
  static void Dispatch(X11WindowBackend& backend, const xcb_generic_event_t& event)
  {
    Connection& x = *backend.mX;
    // The top bit marks an event sent by another client; masking it off treats such events like
    // the server's own.
    switch (event.response_type & 0x7f)
    {
      case 0: // an error of an unchecked request: the window may be gone, which is handled below
        break;
      case XCB_EXPOSE:
      {
        const auto& e = reinterpret_cast<const xcb_expose_event_t&>(event);
        if (e.window == x.window)
          backend.OnExposed(IRECT::MakeXYWH(e.x, e.y, e.width, e.height), e.count == 0);
        break;
      }
      case XCB_BUTTON_PRESS:
      {
        const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
        backend.OnPress(e.detail, e.event_x, e.event_y, e.state, e.time);
        break;
      }
      case XCB_BUTTON_RELEASE:
      {
        const auto& e = reinterpret_cast<const xcb_button_release_event_t&>(event);
        backend.OnRelease(e.detail, e.event_x, e.event_y, e.state);
        break;
      }
      case XCB_MOTION_NOTIFY:
      {
        const auto& e = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        backend.OnMotion(e.event_x, e.event_y, e.state);
        break;
      }
      case XCB_LEAVE_NOTIFY:
      {
        const auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
        backend.OnLeave(e.state);
        break;
      }
      case XCB_KEY_PRESS:
      {
        const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
        backend.OnKey(e.detail, e.state, e.time);
        break;
      }
      case XCB_DESTROY_NOTIFY:
      {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        // Only this backend's own window counts; after this, nothing is drawn to the window or
        // destroyed with it.
        if (e.window == x.window)
          x.windowGone = true;
        break;
      }
      case XCB_MAPPING_NOTIFY:
      {
        const auto& e = reinterpret_cast<const xcb_mapping_notify_event_t&>(event);
        // Pointer remappings send this event too; only a keyboard change reloads the keysyms.
        if (e.request == XCB_MAPPING_KEYBOARD)
          backend.LoadKeyboardMapping();
        break;
      }
      default:
        break;
    }
  }
};

X11WindowBackend::X11WindowBackend(IGraphics& graphics, uint32_t parent, int pixelWidth,
                                   int pixelHeight, float screenScale)
  : mGraphics(graphics)
  , mX(std::make_unique<Connection>())
  , mScreenScale(screenScale > 0.f && screenScale < 100.f ? screenScale : 1.f)
  , mWidth(std::max(pixelWidth, 1))
  , mHeight(std::max(pixelHeight, 1))
{
  // A failure leaves mError set and the object alive, so callers must check IsOpen.
  Open(parent);
}

X11WindowBackend::~X11WindowBackend()
{
  // The connection goes first because its destructor finishes cairo's device; mImage is an image
  // surface that does not use the connection.
  mX.reset();
  if (mImage)
    cairo_surface_destroy(mImage);
}

// Each failure sets mError and returns, leaving the later members at their defaults. pConnection
// is stored even when the connect failed, so the destructor still disconnects it.
void X11WindowBackend::Open(uint32_t parent)
{
  xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
  mX->pConnection = pConnection;
  if (xcb_connection_has_error(pConnection))
  {
    mError = "cannot open the X display (DISPLAY is not set or the server refuses)";
    return;
  }

  // The window takes the parent's screen, depth and visual.
  const ReplyPtr geometry(
    xcb_get_geometry_reply(pConnection, xcb_get_geometry(pConnection, parent), nullptr));
  const ReplyPtr attributes(xcb_get_window_attributes_reply(
    pConnection, xcb_get_window_attributes(pConnection, parent), nullptr));
  if (!geometry || !attributes)
  {
    mError = "the parent window does not exist";
    return;
  }
  const xcb_screen_t* pScreen = nullptr;
  // Matches the parent's root against each screen of the display, since the parent may be on any
  // of them.
  for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(pConnection)); roots.rem;
       xcb_screen_next(&roots))
  {
    if (roots.data->root == geometry->root)
      pScreen = roots.data;
  }
  xcb_visualtype_t* pVisual = pScreen ? FindVisual(*pScreen, attributes->visual) : nullptr;
  if (!pVisual)
  {
    mError = "the parent window's visual is unknown";
    return;
  }

  const xcb_atom_t embedInfo = InternAtom(pConnection, "_XEMBED_INFO");
  mX->embedInfo = embedInfo;
  // Hosts look the XEmbed atoms up without creating them: both exist from here on.
  InternAtom(pConnection, "_XEMBED");

  // The id is allocated on the client side; the window exists only once the create request
  // succeeds.
  xcb_window_t window = xcb_generate_id(pConnection);
  const uint32_t values[] = {kEventMask};
  // Placed at 0,0 in the parent with no border, using the parent's depth and visual so that both
  // share a pixel format; only the event mask is set as an attribute.
  const xcb_void_cookie_t created = xcb_create_window_checked(
    pConnection, geometry->depth, window, parent, 0, 0, static_cast<uint16_t>(mWidth),
    static_cast<uint16_t>(mHeight), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, attributes->visual,
    XCB_CW_EVENT_MASK, values);
  const xcb_void_cookie_t described = xcb_change_property_checked(
    pConnection, XCB_PROP_MODE_REPLACE, window, embedInfo, embedInfo, 32, 2, kXEmbedInfo);
  // Both checks wait for the server: the host finds the window and its property right away.
  if (!Succeeded(pConnection, created))
  {
    mError = "the window could not be created in the parent";
    return;
  }
  mX->window = window;
  mX->parent = parent;
  // From here on the destructor destroys the window, even if setting the property fails next.
  mX->windowGone = false;
  if (!Succeeded(pConnection, described))
  {
    mError = "the window's XEmbed information could not be set";
    return;
  }

  mX->pWindowSurface = cairo_xcb_surface_create(pConnection, window, pVisual, mWidth, mHeight);
  mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
  LoadKeyboardMapping();
}

// A recorded error and a broken connection both count as closed.
bool X11WindowBackend::IsOpen() const { return mError.empty() && !mX->Broken(); }

void* X11WindowBackend::GetWindow() const
{
  // The XID is widened through uintptr_t to fill the pointer; it is 0 when no window was made.
  return reinterpret_cast<void*>(static_cast<uintptr_t>(mX->window));
}

void X11WindowBackend::SetScreenScale(float scale)
{
  // A value outside the range is ignored, and the previous scale stays.
  if (scale > 0.f && scale < 100.f)
    mScreenScale = scale;
}

void X11WindowBackend::SetSize(int pixelWidth, int pixelHeight)
{
  // Clamped to 1..0x7fff before being compared with the current size: 40000 becomes 32767 and 0
  // becomes 1.
  pixelWidth = std::clamp(pixelWidth, 1, 0x7fff);
  pixelHeight = std::clamp(pixelHeight, 1, 0x7fff);
  if (!IsOpen() || (pixelWidth == mWidth && pixelHeight == mHeight))
    return;
  mWidth = pixelWidth;
  mHeight = pixelHeight;
  // The image is replaced even when the window is gone; the new one starts cleared, so the old
  // contents are lost until the next frame.
  cairo_surface_destroy(mImage);
  mImage = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
  if (mX->windowGone)
    return;
  const uint32_t size[] = {static_cast<uint32_t>(mWidth), static_cast<uint32_t>(mHeight)};
  xcb_configure_window(mX->pConnection, mX->window,
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  // The cairo surface does not follow the window's size by itself and must be told.
  cairo_xcb_surface_set_size(mX->pWindowSurface, mWidth, mHeight);
  xcb_flush(mX->pConnection);
}

// The caller draws into the image; nothing reaches the window until EndFrame.
cairo_surface_t* X11WindowBackend::BeginFrame() { return mImage; }

void X11WindowBackend::EndFrame(const std::vector<IRECT>& pixelRects)
{
  // cairo must finish pending drawing before the image's pixels are read for the copy.
  cairo_surface_flush(mImage);
  CopyToWindow(pixelRects);
}

void X11WindowBackend::CopyToWindow(const std::vector<IRECT>& pixelRects)
{
  if (!IsOpen() || mX->windowGone || pixelRects.empty())
    return;
  cairo_t* cr = cairo_create(mX->pWindowSurface);
  // SOURCE replaces the window's pixels, alpha included, instead of blending the image over what
  // was there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (const IRECT& r : pixelRects)
  {
    // Each rectangle as an image of its own: cairo sends the server only those pixels.
    cairo_surface_t* pPart = cairo_surface_create_for_rectangle(mImage, r.L, r.T, r.W(), r.H());
    // The sub-surface's origin is the rectangle's corner, so placing it at r.L, r.T lines it up
    // with the same spot in the window.
    cairo_set_source_surface(cr, pPart, r.L, r.T);
    cairo_rectangle(cr, r.L, r.T, r.W(), r.H());
    cairo_fill(cr);
    cairo_surface_destroy(pPart);
  }
  cairo_destroy(cr);
  // The surface flush hands cairo's queued requests to XCB, and the XCB flush sends them to the
  // server.
  cairo_surface_flush(mX->pWindowSurface);
  xcb_flush(mX->pConnection);
}

void X11WindowBackend::ShowCursor(bool show)
{
  if (!IsOpen() || mX->windowGone)
    return;
  xcb_connection_t* pConnection = mX->pConnection;
  if (!show && mX->invisibleCursor == XCB_NONE)
  {
    // A cursor of one transparent pixel: its image and mask are the same empty bitmap.
    mX->cursorPixmap = xcb_generate_id(pConnection);
    // A 1x1 pixmap of depth 1; the window only names the screen it belongs to.
    xcb_create_pixmap(pConnection, 1, mX->cursorPixmap, mX->window, 1, 1);
    mX->invisibleCursor = xcb_generate_id(pConnection);
    xcb_create_cursor(pConnection, mX->invisibleCursor, mX->cursorPixmap, mX->cursorPixmap, 0, 0,
                      0, 0, 0, 0, 0, 0);
  }
  // XCB_CURSOR_NONE makes the window use its parent's cursor again.
  const uint32_t cursor[] = {show ? uint32_t(XCB_CURSOR_NONE) : mX->invisibleCursor};
  xcb_change_window_attributes(pConnection, mX->window, XCB_CW_CURSOR, cursor);
  xcb_flush(pConnection);
}

void X11WindowBackend::MoveCursor(float pixelX, float pixelY)
{
  if (!IsOpen() || mX->windowGone)
    return;
  // With source XCB_NONE there is no source check; the target position is in window pixels and
  // rounded, so 10.6 becomes 11.
  xcb_warp_pointer(mX->pConnection, XCB_NONE, mX->window, 0, 0, 0, 0,
                   static_cast<int16_t>(std::lround(pixelX)), static_cast<int16_t>(std::lround(pixelY)));
  xcb_flush(mX->pConnection);
}

int X11WindowBackend::GetEventFD() const
{
  // -1 while closed, so the run loop has nothing to watch.
  return IsOpen() ? xcb_get_file_descriptor(mX->pConnection) : -1;
}

bool X11WindowBackend::ProcessEvents()
{
  if (mX->Broken())
    return false;
  // Takes every queued event without blocking; XCB allocates each one, and it is freed after
  // dispatch.
  while (xcb_generic_event_t* pEvent = xcb_poll_for_event(mX->pConnection))
  {
    Connection::Dispatch(*this, *pEvent);
    std::free(pEvent);
  }
  // A connection that broke while events were read reports false, so the host can stop watching
  // it.
  return !mX->Broken();
}

void X11WindowBackend::AskToBeShown()
{
  if (!IsOpen() || mX->windowGone)
    return;
  xcb_connection_t* pConnection = mX->pConnection;
  const ReplyPtr attributes(xcb_get_window_attributes_reply(
    pConnection, xcb_get_window_attributes(pConnection, mX->window), nullptr));
  // Only an unmapped window gets the flag; a window the host has already mapped is left as it is.
  if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
    return;
  // An XEmbed embedder maps its client when the client sets XEMBED_MAPPED.
  xcb_change_property(pConnection, XCB_PROP_MODE_REPLACE, mX->window, mX->embedInfo,
                      mX->embedInfo, 32, 2, kXEmbedInfoMapped);
  xcb_flush(pConnection);
}

// Window pixels per layout unit: draw scale 1.5 on screen scale 2 gives 3, so pixel 300 is layout
// 100.
float X11WindowBackend::PixelsPerLayoutUnit() const { return mGraphics.GetDrawScale() * mScreenScale; }

void X11WindowBackend::OnExposed(const IRECT& pixels, bool lastOfSeries)
{
  // Rectangles are collected until the series ends, so that one CopyToWindow serves them all.
  mExposed.push_back(pixels);
  if (!lastOfSeries)
    return;
  CopyToWindow(mExposed);
  mExposed.clear();
}

void X11WindowBackend::OnPress(int button, int pixelX, int pixelY, unsigned state, uint32_t time)
{
  const float toLayout = 1.f / PixelsPerLayoutUnit();
  const float x = pixelX * toLayout;
  const float y = pixelY * toLayout;
  IMouseMod mod = ModifiersOf(state);
  mMouseX = x;
  mMouseY = y;
  // Buttons 4 and 5 are wheel steps of +1 and -1; they update the pointer position but never reach
  // the click logic.
  if (button == 4 || button == 5)
  {
    mGraphics.OnMouseWheel(x, y, mod, button == 4 ? 1.f : -1.f);
    return;
  }
  // Presses of any other button are dropped.
  if (button != 1 && button != 3)
    return;

  // A press right after a double click never makes another one, so a third quick press starts
  // over. The unsigned times 1000 then 1350 give 350, which is within 400.
  const bool isDouble = button == mLastPressButton && !mLastPressWasDouble &&
                        time - mLastPressTime <= kDoubleClickMs &&
                        std::abs(pixelX - mLastPressX) <= kDoubleClickDistance &&
                        std::abs(pixelY - mLastPressY) <= kDoubleClickDistance;
  mLastPressTime = time;
  mLastPressX = pixelX;
  mLastPressY = pixelY;
  mLastPressButton = button;
  mLastPressWasDouble = isDouble;

  // The state mask describes the buttons held before this press, so L and R come from the button
  // itself.
  mod.L = button == 1;
  mod.R = button == 3;
  mPressOpen = true;
  if (isDouble)
    mGraphics.OnMouseDblClick(x, y, mod);
  else
    mGraphics.OnMouseDown(x, y, mod);

  // The press may have opened or closed a value entry, so focus is checked only after the context
  // has handled it.
  UpdateKeyboardFocus(time);
}

void X11WindowBackend::UpdateKeyboardFocus(uint32_t time)
{
  // Typing goes to an open value entry; once it closes, the host's keys are the host's again.
  const bool wanted = mGraphics.GetValueEntry() != nullptr;
  // Nothing is sent when the focus already matches, so repeated presses cost no requests.
  if (wanted == mX->hasFocus || mX->windowGone)
    return;
  mX->hasFocus = wanted;
  // Revert-to-parent: if the window stops being viewable, X gives the focus to its parent.
  xcb_set_input_focus(mX->pConnection, XCB_INPUT_FOCUS_PARENT, wanted ? mX->window : mX->parent,
                      time);
  xcb_flush(mX->pConnection);
}

void X11WindowBackend::OnRelease(int button, int pixelX, int pixelY, unsigned state)
{
  // A release with no press that went to the context, such as one whose press began outside the
  // window, is dropped.
  if ((button != 1 && button != 3) || !mPressOpen)
    return;
  mPressOpen = false;
  const float toLayout = 1.f / PixelsPerLayoutUnit();
  mMouseX = pixelX * toLayout;
  mMouseY = pixelY * toLayout;
  IMouseMod mod = ModifiersOf(state);
  mod.L = button == 1;
  mod.R = button == 3;
  mGraphics.OnMouseUp(mMouseX, mMouseY, mod);
}

void X11WindowBackend::OnMotion(int pixelX, int pixelY, unsigned state)
{
  const float toLayout = 1.f / PixelsPerLayoutUnit();
  const float x = pixelX * toLayout;
  const float y = pixelY * toLayout;
  const IMouseMod mod = ModifiersOf(state);
  // A drag needs an open press and a held button; the deltas run from the last seen position, so
  // 40 to 46 gives 6.
  if (mPressOpen && (mod.L || mod.R))
    mGraphics.OnMouseDrag(x, y, x - mMouseX, y - mMouseY, mod);
  else
    mGraphics.OnMouseOver(x, y, mod);
  mMouseX = x;
  mMouseY = y;
}

void X11WindowBackend::OnLeave(unsigned state)
{
  // While a button is held the window keeps the pointer: a drag goes on outside it.
  if (!(state & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3)))
    mGraphics.OnMouseOut();
}

void X11WindowBackend::LoadKeyboardMapping()
{
  const xcb_setup_t* pSetup = xcb_get_setup(mX->pConnection);
  // Keycodes run from min to max inclusive: 8..255 gives 248 of them.
  const int count = pSetup->max_keycode - pSetup->min_keycode + 1;
  const ReplyPtr mapping(xcb_get_keyboard_mapping_reply(
    mX->pConnection,
    xcb_get_keyboard_mapping(mX->pConnection, pSetup->min_keycode, static_cast<uint8_t>(count)),
    nullptr));
  // Cleared first so that a failed reply leaves no stale map; OnKey then ignores every key.
  mKeysyms.clear();
  mKeysymsPerKeycode = 0;
  if (!mapping)
    return;
  const xcb_keysym_t* pKeysyms = xcb_get_keyboard_mapping_keysyms(mapping.pReply);
  mKeysyms.assign(pKeysyms, pKeysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.pReply));
  mMinKeycode = pSetup->min_keycode;
  mKeysymsPerKeycode = mapping->keysyms_per_keycode;
}

void X11WindowBackend::OnKey(int keycode, unsigned state, uint32_t time)
{
  if (mKeysymsPerKeycode == 0 || keycode < mMinKeycode)
    return;
  // Each keycode owns a row of mKeysymsPerKeycode entries: keycode 10, with min 8 and 7 per
  // keycode, starts at entry 14.
  const size_t first = static_cast<size_t>((keycode - mMinKeycode) * mKeysymsPerKeycode);
  if (first >= mKeysyms.size())
    return;
  auto symbol = [&](int column) -> uint32_t {
    const size_t idx = first + static_cast<size_t>(column);
    // A column beyond the row or the array reads as 0, meaning no symbol.
    return column < mKeysymsPerKeycode && idx < mKeysyms.size() ? mKeysyms[idx] : 0;
  };
  const bool shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  const bool capsLock = (state & XCB_MOD_MASK_LOCK) != 0;
  const bool numLock = (state & XCB_MOD_MASK_2) != 0;
  // The first column is the plain symbol, the second the shifted one (none for a key whose
  // letter has its case chosen by Shift or Caps Lock: upper case is the plain symbol's).
  uint32_t keysym = symbol(0);
  const uint32_t shifted = symbol(1);
  const bool letter = keysym >= 'a' && keysym <= 'z';
  // NumLock picks a keypad key's second symbol. A letter's case flips when exactly one of Shift
  // and Caps Lock is on, using the shifted symbol or ASCII upper case; otherwise Shift alone picks
  // column 1. So 'a' with both Shift and Caps Lock on stays 'a'.
  if (IsKeypadKeysym(shifted) && numLock)
    keysym = shifted;
  else if (letter && (shift != capsLock))
    keysym = shifted != 0 ? shifted : keysym - 'a' + 'A';
  else if (shift && shifted != 0)
    keysym = shifted;

  const std::optional<IKeyPress> key = KeyFromKeysym(keysym, shift, (state & XCB_MOD_MASK_CONTROL) != 0,
                                                     (state & XCB_MOD_MASK_1) != 0);
  if (key)
    mGraphics.OnKeyDown(mMouseX, mMouseY, *key);
  // A key such as Return or Escape may have closed the entry, so the focus is checked again.
  UpdateKeyboardFocus(time);
}

} // namespace iplug::igraphics
