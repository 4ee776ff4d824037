// A plug-in's editor opened in a host's X11 window, step by step as the SDK's editor host
// does: createView("editor"), the platform type, setFrame, attached to the parent window, the
// parent sized to the view, and the view's window mapped by the host. The caller drives the
// host's run loop.
//
//   RunLoop runLoop;
//   EditorWindow editor(plugin, runLoop);
//   ASSERT_TRUE(editor.Open());
//   runLoop.RunFor(50ms);
//   X11Image picture = editor.Parent().Capture();
//   EXPECT_EQ(editor.Close(), 0u);
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "PlugFrame.h"
#include "PluginInstance.h"
#include "RunLoop.h"
#include "X11ParentWindow.h"
#include "pluginterfaces/gui/iplugview.h"

namespace vst3host {

class EditorWindow {
 public:
  // The parent window sits at (x, y) of the root window.
  EditorWindow(PluginInstance& plugin, RunLoop& runLoop, int x = 0, int y = 0);
  // Closes the view if it is open.
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Creates and attaches the view; true when every step succeeded and the view's window is
  // mapped in the parent, sized as the view says.
  bool Open();
  // setFrame(nullptr), removed(), release(); returns what release returned (0: the view is
  // gone). 0 when no view is open.
  Steinberg::uint32 Close();
  bool IsOpen() const { return mView != nullptr; }

  Steinberg::IPlugView* View() const { return mView; }
  X11ParentWindow& Parent() { return *mParent; }
  PlugFrame& Frame() { return mFrame; }
  // The view's own window: the parent's child.
  uint32_t ChildXID() const;
  Steinberg::ViewRect GetSize() const;
  // A point of the view (pixels) on the root window.
  std::array<int, 2> RootPoint(float viewX, float viewY) const;
  // Runs the host's run loop long enough for events to be handled and a frame drawn.
  void Settle(std::chrono::milliseconds duration = std::chrono::milliseconds(60));

 private:
  PluginInstance& mPlugin;
  RunLoop& mRunLoop;
  PlugFrame mFrame;
  std::unique_ptr<X11ParentWindow> mParent;
  Steinberg::IPlugView* mView = nullptr;
};

}  // namespace vst3host
