#include "IGraphicsLinux.h"
#include "IPluginBase.h"

namespace iplug::igraphics
{

IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
{
  IGraphics* pGraphics = new IGraphicsLinux(delegate, width, height, fps, scale);
  // The bundle identifier is part of each build's configuration; a format without a bundle
  // looks for its resources in its own package only.
  const auto* pPlugin = dynamic_cast<const IPluginBase*>(&delegate);
  if (pPlugin && *pPlugin->GetBundleID())
  {
    pGraphics->SetBundleID(pPlugin->GetBundleID());
    pGraphics->SetSharedResourcesSubPath(pPlugin->GetProductName());
  }
  return pGraphics;
}

} // namespace iplug::igraphics
