#include "IGraphicsLinux.h"

#include "HeadlessBackend.h"

namespace iplug::igraphics
{

void* IGraphicsLinux::OpenWindow(void* pParent)
{
  (void)pParent;
  AttachBackend(std::make_unique<HeadlessBackend>());
  return GetBackend()->GetWindow();
}

} // namespace iplug::igraphics
