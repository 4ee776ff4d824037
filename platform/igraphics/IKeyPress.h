#pragma once

#include <string>

#include "IGraphicsConstants.h"

namespace iplug::igraphics
{

// One key press: the text it types (UTF-8, empty for keys that type nothing), the key for
// editing and navigation (kVK_NONE for plain text), and the modifiers Shift, Control, Alt.
struct IKeyPress
{
  std::string utf8;
  int VK = kVK_NONE;
  bool S = false;
  bool C = false;
  bool A = false;

  IKeyPress(const char* text, int vk = kVK_NONE, bool s = false, bool c = false, bool a = false)
    : utf8(text ? text : ""), VK(vk), S(s), C(c), A(a)
  {
  }
};

} // namespace iplug::igraphics
