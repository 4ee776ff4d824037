#include "IGraphicsLinux.h"
#include "IPluginBase.h"

namespace iplug::igraphics
{

IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
{
  IGraphics* pGraphics = new IGraphicsLinux(delegate, width, height, fps, scale);
  // The bundle identifier is part of each build's configuration; a format without a bundle
  // searches no shared location.
  const auto* pPlugin = dynamic_cast<const IPluginBase*>(&delegate);
  if (pPlugin && *pPlugin->GetBundleID())
  {
    pGraphics->SetBundleID(pPlugin->GetBundleID());
    pGraphics->SetSharedResourcesSubPath(pPlugin->GetProductName());
  }
  // The Linux counterpart of a Windows module's resources: a format whose module embeds the
  // images and the font (the AAX build) hands over its lookup, and files are not searched.
  if (pPlugin)
    pGraphics->SetEmbeddedResources(pPlugin->GetModuleResources());
  return pGraphics;
}

} // namespace iplug::igraphics
