#pragma once

#include "IGraphics.h"

namespace iplug::igraphics
{

// The Linux graphics context. Without a parent it draws offscreen (HeadlessBackend at screen
// scale 1) and returns no window. With a parent, the parent is an X11 window (its XID in the
// pointer value): the editor opens a window of its own inside it (X11WindowBackend) and
// returns that window, or nullptr when the display or the parent cannot be used.
class IGraphicsLinux : public IGraphics
{
public:
  using IGraphics::IGraphics;

  void* OpenWindow(void* pParent) override;
};

} // namespace iplug::igraphics
