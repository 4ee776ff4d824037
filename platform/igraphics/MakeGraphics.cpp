#include "IGraphicsLinux.h"
#include "VeltoranConfig.h"

namespace iplug::igraphics
{

IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
{
  IGraphics* pGraphics = new IGraphicsLinux(delegate, width, height, fps, scale);
  pGraphics->SetSharedResourcesSubPath(veltoran::config::kProductName);
  return pGraphics;
}

} // namespace iplug::igraphics
