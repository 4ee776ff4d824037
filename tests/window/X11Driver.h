// Drives the X display as a user does (XTest: the pointer, its buttons, the keys) and counts
// what the server holds for its clients (X-Resource), on a connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class X11Driver
{
public:
  // Throws std::runtime_error when the display or one of the two extensions is missing.
  X11Driver();
  ~X11Driver();
  X11Driver(const X11Driver&) = delete;
  X11Driver& operator=(const X11Driver&) = delete;

  // Root window coordinates.
  void MoveTo(int x, int y);
  // Buttons 1 (left), 3 (right), 4 and 5 (wheel up and down).
  void Press(int button);
  void Release(int button);
  // A key by its keysym, pressed and released, with Shift held around it when asked.
  void Key(uint32_t keysym, bool shift = false);
  // Every character of text as its key (ASCII).
  void Type(const std::string& text);

  struct Resources
  {
    int clients = 0;
    long windows = 0;
    long pixmaps = 0;
    // Every resource of every client, of any type.
    long total = 0;
  };
  Resources CountResources() const;

  // Waits until the server has handled every request of this connection.
  void Sync() const;

private:
  struct Connection;
  void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  std::unique_ptr<Connection> mX;
};
