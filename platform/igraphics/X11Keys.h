#pragma once

#include <cstdint>
#include <optional>

#include "IKeyPress.h"

namespace iplug::igraphics
{

// A key of an X11 keyboard as the graphics context takes it. The keyboard mapping gives a key
// its keysym (the X11 code of the symbol on it, with Shift already chosen); this turns the
// keysym into the text it types or the editing key it is, with the modifiers held. Nothing
// for a key that neither types nor edits (function keys, modifiers themselves).
//
//   KeyFromKeysym(0x0041, true, false, false)  // "A" with Shift
//   KeyFromKeysym(0xff0d, false, false, false) // kVK_RETURN
std::optional<IKeyPress> KeyFromKeysym(uint32_t keysym, bool shift, bool control, bool alt);

// Whether the keysym is one of the numeric keypad's, whose second symbol NumLock selects.
bool IsKeypadKeysym(uint32_t keysym);

} // namespace iplug::igraphics
