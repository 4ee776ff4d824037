// What the window tests share: the test effect's bundle loaded as a host loads it, one
// instance with its editor in a host window on the host's run loop, the display driven as a
// user drives it, and the headless editor of the same effect to compare pictures with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "EditorWindow.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RunLoop.h"
#include "X11Driver.h"
#include "X11ParentWindow.h"

// The editor's pixels as the headless editor of the test effect draws them at a draw scale:
// 0xRRGGBB, row by row.
vst3host::X11Image HeadlessPicture(float drawScale);

// How many pixels differ by more than tolerance in a channel; sizes must match.
testing::AssertionResult PicturesMatch(const vst3host::X11Image& actual,
                                       const vst3host::X11Image& expected, int tolerance = 2,
                                       double allowedFraction = 0.0);

// No handler or timer of the plug-in stays with the host's run loop.
testing::AssertionResult NothingLeftOn(const vst3host::RunLoop& runLoop);

// Opens and closes the editor fifty times while a host thread processes the plug-in (set up
// and active), with a press on the slider at (250, 35) now and then: nothing may stay behind,
// neither a window in the parent, nor a resource of any client on the server, nor a file
// descriptor, nor anything on the run loop.
void ExpectOpeningsLeaveNothing(vst3host::PluginInstance& plugin, vst3host::EditorWindow& editor,
                                vst3host::RunLoop& runLoop, X11Driver& driver);

class WindowTest : public testing::Test
{
protected:
  // The test effect's bundle unless another is named.
  explicit WindowTest(const std::string& bundle = WINDOW_TEST_BUNDLE);

  vst3host::PluginInstance& Plugin() { return *mPlugin; }
  vst3host::ComponentHandler& Handler() { return mPlugin->GetComponentHandler(); }
  // The view's pixels of a point in layout units at the editor's current draw scale.
  std::array<int, 2> Root(float x, float y, float drawScale = 1.f) const;
  // Pointer actions at layout points, each followed by the run loop handling them.
  void MoveTo(float x, float y, float drawScale = 1.f);
  void Click(float x, float y, int button = 1);
  void Drag(float x, float y, float dX, float dY, int steps = 4);

  vst3host::RunLoop mRunLoop;
  vst3host::PluginModule mModule;
  std::unique_ptr<vst3host::PluginInstance> mPlugin;
  vst3host::EditorWindow mEditor;
  X11Driver mDriver;
};
