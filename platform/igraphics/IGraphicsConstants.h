#pragma once

// Enumerations and constants of the drawing framework that controls and layouts name.

namespace iplug::igraphics
{

// A control attached without a tag, or a control bound to no parameter.
constexpr int kNoTag = -1;
constexpr int kNoParameter = -1;
// A value index meaning every value of a control.
constexpr int kNoValIdx = -1;

// Drag gearing of knobs and sliders: layout units of pointer travel per unit of control travel.
constexpr double DEFAULT_GEARING = 4.0;

// The orientation of a drag or of a row of buttons.
enum EDirection
{
  kVertical = 0,
  kHorizontal = 1
};

// The shape of a vector button.
enum class EVShape
{
  Rectangle = 0,
  Ellipse = 1
};

// What a drag of the corner handle changes: the draw scale (the design keeps its size in
// layout units), or the size in layout units (the scale stays).
enum class EUIResizerMode
{
  Scale = 0,
  Size = 1
};

// Horizontal text alignment: left, centre, right.
enum class EAlign
{
  Near = 0,
  Center = 1,
  Far = 2
};

// Vertical text alignment: top, middle, bottom.
enum class EVAlign
{
  Top = 0,
  Middle = 1,
  Bottom = 2
};

// How a drawing is combined with what lies below it. Source over is the only method the
// editor uses.
enum class EBlend
{
  Default = 0
};

// Colour slots of a vector control's colour set, in the framework's order.
enum EVColor
{
  kBG = 0, // background
  kFG,     // foreground: a button that is not pressed
  kPR,     // pressed: the selected button
  kFR,     // frame
  kHL,     // highlight under the pointer
  kSH,     // shadow
  kX1,     // extra colours
  kX2,
  kX3,
  kNumVColors
};

// Keys that an open value entry understands beyond the text they type.
enum EVirtualKey
{
  kVK_NONE = 0,
  kVK_BACK,
  kVK_DELETE,
  kVK_RETURN,
  kVK_ESCAPE,
  kVK_LEFT,
  kVK_RIGHT,
  kVK_UP,
  kVK_DOWN,
  kVK_HOME,
  kVK_END
};

} // namespace iplug::igraphics
