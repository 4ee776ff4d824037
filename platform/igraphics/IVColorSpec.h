#pragma once

#include <array>
#include <initializer_list>

#include "IColor.h"
#include "IGraphicsConstants.h"

namespace iplug::igraphics
{

// The colour set of a vector control, one colour per EVColor slot.
//   IVColorSpec colors{COLOR_TRANSPARENT, COLOR_GRAY, COLOR_WHITE}; // the rest are defaults
struct IVColorSpec
{
  std::array<IColor, kNumVColors> mColors = {DEFAULT_BGCOLOR, DEFAULT_FGCOLOR, DEFAULT_PRCOLOR,
                                             DEFAULT_FRCOLOR, DEFAULT_HLCOLOR, DEFAULT_SHCOLOR,
                                             DEFAULT_X1COLOR, DEFAULT_X2COLOR, DEFAULT_X3COLOR};

  constexpr IVColorSpec() = default;

  // Fills the slots in list order; slots past the list keep their defaults and colours past
  // the last slot are ignored.
  constexpr IVColorSpec(std::initializer_list<IColor> colors)
  {
    int slot = 0;
    for (const IColor& color : colors)
    {
      if (slot == kNumVColors)
        break;
      mColors[static_cast<size_t>(slot++)] = color;
    }
  }

  constexpr const IColor& GetColor(EVColor slot) const { return mColors[static_cast<size_t>(slot)]; }
};

constexpr IVColorSpec DEFAULT_COLOR_SPEC;

} // namespace iplug::igraphics
