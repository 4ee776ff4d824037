#pragma once

#include "IGraphics.h"

namespace iplug::igraphics
{

// The Linux graphics context. Every opening draws into the offscreen backend
// (HeadlessBackend at screen scale 1) and returns no window; a parent window passed in gets
// no drawing from this class.
class IGraphicsLinux : public IGraphics
{
public:
  using IGraphics::IGraphics;

  void* OpenWindow(void* pParent) override;
};

} // namespace iplug::igraphics
