// Checks the display that the window tests are to use, and prepares it as editor hosts find a
// desktop: the display opens, has XTEST and X-Resource for the tests, and the XEmbed atoms
// exist (hosts built like the SDK's look them up without creating them). Exit status 0 when
// all is well; otherwise one line says what is missing.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

bool Has(xcb_connection_t* connection, const char* extension)
{
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
    connection,
    xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(extension)), extension),
    nullptr);
  const bool present = reply && reply->present;
  std::free(reply);
  return present;
}

bool Intern(xcb_connection_t* connection, const char* name)
{
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
    connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
    nullptr);
  const bool interned = reply && reply->atom != XCB_ATOM_NONE;
  std::free(reply);
  return interned;
}

} // namespace

int main()
{
  const char* display = std::getenv("DISPLAY");
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  int status = 0;
  if (xcb_connection_has_error(connection))
  {
    std::fprintf(stderr, "window tests: cannot open the X display \"%s\"; ./test.sh starts an Xvfb "
                         "for them\n", display ? display : "");
    status = 1;
  }
  else if (!Has(connection, "XTEST") || !Has(connection, "X-Resource"))
  {
    std::fprintf(stderr, "window tests: the display lacks XTEST or X-Resource\n");
    status = 1;
  }
  else if (!Intern(connection, "_XEMBED_INFO") || !Intern(connection, "_XEMBED"))
  {
    std::fprintf(stderr, "window tests: the XEmbed atoms cannot be interned\n");
    status = 1;
  }
  xcb_disconnect(connection);
  return status;
}
