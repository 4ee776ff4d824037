/*
 * Opens a plug-in's editor view inside an X11 parent window and takes it down again. Open asks the
 * controller for the editor view, checks that it supports X11 embedding, gives it the frame and
 * attaches it to the parent, then sizes the parent to the view. Close undoes those steps in
 * reverse. The frame shares the caller's run loop and resizes the parent whenever the view asks.
 */
#include "EditorWindow.h"

#include <cmath>

using namespace Steinberg;

namespace vst3host {

EditorWindow::EditorWindow(PluginInstance& plugin, RunLoop& runLoop, int x, int y)
    : mPlugin(plugin),
      mRunLoop(runLoop),
      mFrame(&runLoop),
      mParent(std::make_unique<X11ParentWindow>(x, y, 100, 100)) {
  // The frame calls this before the view's onSize, so the parent already has the new size when the
  // view redraws.
  mFrame.SetWindowResizer([this](int width, int height) { mParent->Resize(width, height); });
}

EditorWindow::~EditorWindow() { Close(); }

bool EditorWindow::Open() {
  mView = mPlugin.GetController()->createView(Vst::ViewType::kEditor);
  if (!mView) {
    return false;
  }
  if (mView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue ||
      mView->setFrame(&mFrame) != kResultTrue ||
      mView->attached(mParent->GetHandle(), kPlatformTypeX11EmbedWindowID) != kResultTrue) {
    // Taking the frame back before release means the failed view keeps no pointer to a frame it
    // never used.
    mView->setFrame(nullptr);
    mView->release();
    mView = nullptr;
    return false;
  }
  const ViewRect size = GetSize();
  mParent->Resize(size.getWidth(), size.getHeight());
  // Open succeeds only when exactly one embedded window was mapped.
  return mParent->MapEmbeddedWindows() == 1;
}

uint32 EditorWindow::Close() {
  if (!mView) {
    return 0;
  }
  mView->setFrame(nullptr);
  mView->removed();
  // The count from release is passed back so a caller can check that the plug-in let go of the
  // view.
  const uint32 count = mView->release();
  mView = nullptr;
  return count;
}

uint32_t EditorWindow::ChildXID() const {
  const std::vector<uint32_t> children = mParent->GetChildren();
  // Gives 0 until the view has created a child window.
  return children.empty() ? 0 : children.front();
}

ViewRect EditorWindow::GetSize() const {
  ViewRect size;
  if (mView) {
    mView->getSize(&size);
  }
  return size;
}

std::array<int, 2> EditorWindow::RootPoint(float viewX, float viewY) const {
  // For example, a child at root (200, 100) and the view point (10.6, 5.4) give (211, 105).
  const std::array<int, 2> origin = mParent->GetRootPosition(ChildXID());
  return {origin[0] + static_cast<int>(std::lround(viewX)),
          origin[1] + static_cast<int>(std::lround(viewY))};
}

void EditorWindow::Settle(std::chrono::milliseconds duration) { mRunLoop.RunFor(duration); }

}  // namespace vst3host
