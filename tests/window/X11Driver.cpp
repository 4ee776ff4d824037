/*
 * Drives the X server the way a user would, and lets tests count what clients hold there. The
 * driver opens its own XCB connection, requires XTEST and X-Resource, and reads the keyboard map
 * once. Pointer and key events are faked on the root window, and each is followed by a round trip
 * so the server has processed it before the test lets the editor's run loop handle it.
 * CountResources asks X-Resource about every client, totals what each holds, and picks out windows
 * and pixmaps by their atoms.
 */
#include "X11Driver.h"

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "XcbReply.h"

using vst3host::XcbReply;

namespace
{

// The Shift keysym that Key holds down for shifted symbols.
constexpr uint32_t kShiftKeysym = 0xffe1;

} // namespace

struct X11Driver::Connection
{
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = XCB_NONE;
  // These two atoms let CountResources recognise window and pixmap entries in the X-Resource
  // replies.
  xcb_atom_t windowType = XCB_ATOM_NONE;
  xcb_atom_t pixmapType = XCB_ATOM_NONE;
  int minKeycode = 0;
  int keysymsPerKeycode = 0;
  std::vector<xcb_keysym_t> keysyms;

  ~Connection() { xcb_disconnect(connection); }

  bool HasExtension(const char* name) const
  {
    const XcbReply reply(xcb_query_extension_reply(
      connection, xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
    return reply && reply->present;
  }

  xcb_atom_t Atom(const char* name) const
  {
    const XcbReply reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  }

  // The keycode whose first or second symbol is keysym; 0 when no key has it.
  int Keycode(uint32_t keysym, bool& needsShift) const
  {
    for (size_t i = 0; i < keysyms.size(); ++i)
    {
      // The map holds keysymsPerKeycode entries per keycode: column 0 is unshifted and column 1 is
      // shifted. With 4 per keycode, entry 41 is keycode min + 10 in column 1, so that key needs
      // Shift.
      const int column = static_cast<int>(i % static_cast<size_t>(keysymsPerKeycode));
      if (keysyms[i] == keysym && column < 2)
      {
        needsShift = column == 1;
        return minKeycode + static_cast<int>(i / static_cast<size_t>(keysymsPerKeycode));
      }
    }
    return 0;
  }
};

X11Driver::X11Driver() : mX(std::make_unique<Connection>())
{
  int screen = 0;
  // A null display name uses the DISPLAY environment variable, and screen receives the default
  // screen number.
  mX->connection = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(mX->connection))
    throw std::runtime_error("cannot open the X display for input");
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(mX->connection));
  // Skips ahead to the default screen's root, stopping early if the server lists fewer screens.
  for (int i = 0; i < screen && roots.rem; ++i)
    xcb_screen_next(&roots);
  mX->root = roots.data->root;
  if (!mX->HasExtension("XTEST") || !mX->HasExtension("X-Resource"))
    throw std::runtime_error("the X server lacks XTEST or X-Resource");
  mX->windowType = mX->Atom("WINDOW");
  mX->pixmapType = mX->Atom("PIXMAP");

  const xcb_setup_t* setup = xcb_get_setup(mX->connection);
  const XcbReply mapping(xcb_get_keyboard_mapping_reply(
    mX->connection,
    xcb_get_keyboard_mapping(mX->connection, setup->min_keycode,
                             static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
    nullptr));
  if (!mapping)
    throw std::runtime_error("the keyboard mapping cannot be read");
  const xcb_keysym_t* first = xcb_get_keyboard_mapping_keysyms(mapping.get());
  mX->keysyms.assign(first, first + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
  mX->minKeycode = setup->min_keycode;
  mX->keysymsPerKeycode = mapping->keysyms_per_keycode;
}

X11Driver::~X11Driver() = default;

void X11Driver::Fake(uint8_t type, uint8_t detail, int x, int y)
{
  // Coordinates are absolute on the root window, and the detail is the button or keycode.
  xcb_test_fake_input(mX->connection, type, detail, XCB_CURRENT_TIME, mX->root,
                      static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
  // Without this round trip, the next Settle could run before the server had made the event.
  Sync();
}

void X11Driver::MoveTo(int x, int y) { Fake(XCB_MOTION_NOTIFY, 0, x, y); }

void X11Driver::Press(int button) { Fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button)); }

void X11Driver::Release(int button) { Fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button)); }

void X11Driver::Key(uint32_t keysym, bool shift)
{
  bool needsShift = false;
  const int keycode = mX->Keycode(keysym, needsShift);
  if (keycode == 0)
    throw std::runtime_error("no key types keysym " + std::to_string(keysym));
  // Shift is held when the caller asks for it or when the keysym sits in the shifted column.
  shift = shift || needsShift;
  bool unused = false;
  const auto shiftKey = static_cast<uint8_t>(mX->Keycode(kShiftKeysym, unused));
  // Shift goes down before the key and comes up after it, so the key's events carry the modifier.
  if (shift)
    Fake(XCB_KEY_PRESS, shiftKey);
  Fake(XCB_KEY_PRESS, static_cast<uint8_t>(keycode));
  Fake(XCB_KEY_RELEASE, static_cast<uint8_t>(keycode));
  if (shift)
    Fake(XCB_KEY_RELEASE, shiftKey);
}

void X11Driver::Type(const std::string& text)
{
  // ASCII keysyms are the characters themselves.
  for (const char c : text)
    Key(static_cast<unsigned char>(c));
}

X11Driver::Resources X11Driver::CountResources() const
{
  Resources resources;
  const XcbReply clients(
    xcb_res_query_clients_reply(mX->connection, xcb_res_query_clients(mX->connection), nullptr));
  // Without a reply, every count stays zero.
  if (!clients)
    return resources;
  resources.clients = xcb_res_query_clients_clients_length(clients.get());
  for (auto client = xcb_res_query_clients_clients_iterator(clients.get()); client.rem;
       xcb_res_client_next(&client))
  {
    const XcbReply held(xcb_res_query_client_resources_reply(
      mX->connection, xcb_res_query_client_resources(mX->connection, client.data->resource_base),
      nullptr));
    if (!held)
      continue;
    for (auto type = xcb_res_query_client_resources_types_iterator(held.get()); type.rem;
         xcb_res_type_next(&type))
    {
      // The total counts all resource types, including windows and pixmaps.
      resources.total += type.data->count;
      if (type.data->resource_type == mX->windowType)
        resources.windows += type.data->count;
      else if (type.data->resource_type == mX->pixmapType)
        resources.pixmaps += type.data->count;
    }
  }
  return resources;
}

void X11Driver::Sync() const
{
  // The GetInputFocus reply arrives only after the server has handled every earlier request on
  // this connection. The reply is freed at once.
  std::free(
    xcb_get_input_focus_reply(mX->connection, xcb_get_input_focus(mX->connection), nullptr));
}
