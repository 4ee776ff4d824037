/*
 * Opens the editor's backend. No parent gives an offscreen HeadlessBackend and no window.
 * Otherwise the parent pointer's value is taken as an X11 window ID, and a window that fails to
 * open is reported on stderr and never attached.
 */
#include "IGraphicsLinux.h"

#include <cstdint>
#include <cstdio>

#include "HeadlessBackend.h"
#include "X11WindowBackend.h"

namespace iplug::igraphics
{

void* IGraphicsLinux::OpenWindow(void* pParent)
{
  if (!pParent)
  {
    AttachBackend(std::make_unique<HeadlessBackend>());
    return nullptr;
  }
  const auto parent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pParent));
  auto pWindow = std::make_unique<X11WindowBackend>(*this, parent, PixelWidth(), PixelHeight(),
                                                    GetScreenScale());
  if (!pWindow->IsOpen())
  {
    std::fprintf(stderr, "Editor window not opened: %s\n", pWindow->GetError().c_str());
    return nullptr;
  }
  AttachBackend(std::move(pWindow));
  return GetBackend()->GetWindow();
}

} // namespace iplug::igraphics
