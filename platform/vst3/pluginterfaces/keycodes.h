// Keys and modifiers of IPlugView::onKeyDown and onKeyUp: a key that types a character comes
// as that character; the others as one of the virtual key codes.
#pragma once

#include "pluginterfaces/funknown.h"

namespace Steinberg {

enum VirtualKeyCodes : int16 {
  KEY_BACK = 1,
  KEY_TAB,
  KEY_CLEAR,
  KEY_RETURN,
  KEY_PAUSE,
  KEY_ESCAPE,
  KEY_SPACE,
  KEY_NEXT,
  KEY_END,
  KEY_HOME,
  KEY_LEFT,
  KEY_UP,
  KEY_RIGHT,
  KEY_DOWN,
  KEY_PAGEUP,
  KEY_PAGEDOWN,
  KEY_SELECT,
  KEY_PRINT,
  KEY_ENTER,
  KEY_SNAPSHOT,
  KEY_INSERT,
  KEY_DELETE,
  KEY_HELP,
  KEY_NUMPAD0,
  KEY_NUMPAD1,
  KEY_NUMPAD2,
  KEY_NUMPAD3,
  KEY_NUMPAD4,
  KEY_NUMPAD5,
  KEY_NUMPAD6,
  KEY_NUMPAD7,
  KEY_NUMPAD8,
  KEY_NUMPAD9,
  KEY_MULTIPLY,
  KEY_ADD,
  KEY_SEPARATOR,
  KEY_SUBTRACT,
  KEY_DECIMAL,
  KEY_DIVIDE,
};

enum KeyModifier : int16 {
  kShiftKey = 1 << 0,
  kAlternateKey = 1 << 1,
  // The Control key on Linux and Windows.
  kCommandKey = 1 << 2,
  // Not assigned on Linux.
  kControlKey = 1 << 3,
};

}  // namespace Steinberg
