// Veltoran's own editor in a host's X11 window: the bundle that ships, opened through our host.
// Its picture is the one veltoran-snapshot draws headless, at scales 1 and 1.5, it opens and
// closes cleanly while processing, and its corner handle asks the host for sizes within the
// editor's limits. How X11 delivers drags, the wheel and right clicks is the window input
// tests' (the test effect), what the values become the headless editor's, and a real host's
// answer the Ardour GUI test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Pictures.h"
#include "TempFolder.h"
#include "WindowFixture.h"

using namespace Steinberg;
using vst3host::X11Image;

namespace
{

// The editor as veltoran-snapshot draws it at a scale, over black like a window shows it.
X11Image Snapshot(double scale)
{
  const TempFolder folder;
  const std::string png = folder.File("snapshot.png");
  const std::string command =
    std::string(VELTORAN_SNAPSHOT) + " " + png + " --scale " + std::to_string(scale);
  if (std::system(command.c_str()) != 0)
    return {};
  return ReadPng(png);
}

class VeltoranEditor : public WindowTest
{
protected:
  VeltoranEditor() : WindowTest(VELTORAN_BUNDLE)
  {
    EXPECT_TRUE(mEditor.Open());
    mEditor.Settle();
  }

  void PressAt(float x, float y)
  {
    const std::array<int, 2> point = mEditor.RootPoint(x, y);
    mDriver.MoveTo(point[0], point[1]);
    mDriver.Press(1);
    mEditor.Settle(std::chrono::milliseconds(20));
  }
  void ReleaseAt(float x, float y)
  {
    const std::array<int, 2> point = mEditor.RootPoint(x, y);
    mDriver.MoveTo(point[0], point[1]);
    mEditor.Settle(std::chrono::milliseconds(20));
    mDriver.Release(1);
    mEditor.Settle();
  }
};

TEST_F(VeltoranEditor, ShowsTheHeadlessPictureAtScalesOneAndOneAndAHalf)
{
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), Snapshot(1.0)));
  ViewRect size{0, 0, 702, 509};
  mEditor.Parent().Resize(702, 509);
  ASSERT_EQ(mEditor.View()->onSize(&size), kResultTrue);
  mEditor.Settle();
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), Snapshot(1.5)));
}

TEST_F(VeltoranEditor, FiftyOpeningsWhileProcessingLeaveNothingBehind)
{
  EXPECT_EQ(mEditor.Close(), 0u);
  Plugin().Configure({.sampleRate = 48000, .maxBlockSize = 256});
  Plugin().Activate();
  ExpectOpeningsLeaveNothing(Plugin(), mEditor, mRunLoop, mDriver);
}

TEST_F(VeltoranEditor, TheCornerHandleResizesWithinTheEditorsLimits)
{
  PressAt(459.f, 330.f);
  ReleaseAt(459.f + 400.f, 330.f + 400.f);
  EXPECT_EQ(mEditor.GetSize().getWidth(), 702);
  EXPECT_EQ(mEditor.GetSize().getHeight(), 509);
  PressAt(459.f * 1.5f, 330.f * 1.5f);
  ReleaseAt(100.f, 100.f);
  EXPECT_EQ(mEditor.GetSize().getWidth(), 314);
  EXPECT_EQ(mEditor.GetSize().getHeight(), 227);
  for (const ViewRect& request : mEditor.Frame().GetResizeRequests())
  {
    EXPECT_GE(request.getWidth(), 314);
    EXPECT_LE(request.getWidth(), 702);
  }
}

} // namespace
