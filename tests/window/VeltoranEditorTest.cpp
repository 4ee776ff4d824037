// Veltoran's own editor in a host's X11 window: the bundle that ships, opened through our host.
// Its picture is the one veltoran-snapshot draws headless, at scales 1 and 1.5, and the host
// sees edits, value entry, context menus and resize requests come from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Pictures.h"
#include "TempFolder.h"
#include "WindowFixture.h"

using namespace Steinberg;
using vst3host::HandlerCall;
using vst3host::X11Image;

namespace
{

// The Wet knob, its middle in layout units (50 x 50 at (197, 264)); it takes input whatever
// the band mode, unlike Freq, which a fresh instance's wideband mode disables.
constexpr float kWetX = 222.f;
constexpr float kWetY = 289.f;
constexpr Vst::ParamID kWet = 13;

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
    Handler().ClearCalls();
  }

  void PressAt(float x, float y, int button = 1)
  {
    const std::array<int, 2> point = mEditor.RootPoint(x, y);
    mDriver.MoveTo(point[0], point[1]);
    mDriver.Press(button);
    mEditor.Settle(std::chrono::milliseconds(20));
  }
  void ReleaseAt(float x, float y, int button = 1)
  {
    const std::array<int, 2> point = mEditor.RootPoint(x, y);
    mDriver.MoveTo(point[0], point[1]);
    mEditor.Settle(std::chrono::milliseconds(20));
    mDriver.Release(button);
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

TEST_F(VeltoranEditor, KnobDragValueEntryAndMenuReachTheHost)
{
  const double before = Plugin().GetNormalized(kWet);
  PressAt(kWetX, kWetY);
  ReleaseAt(kWetX, kWetY + 40.f);
  const std::vector<HandlerCall> calls = Handler().GetCalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().kind, HandlerCall::kBeginEdit);
  EXPECT_EQ(calls.front().id, kWet);
  EXPECT_EQ(calls.back().kind, HandlerCall::kEndEdit);
  // 40 pixels down over a knob 50 high at gearing 4.
  EXPECT_NEAR(Plugin().GetNormalized(kWet), before - 0.2, 1e-6);

  // A double click opens the value entry; the typed value is the parameter's. Its first press
  // comes long enough after the drag's not to make a double click with that.
  mEditor.Settle(std::chrono::milliseconds(500));
  PressAt(kWetX, kWetY);
  ReleaseAt(kWetX, kWetY);
  PressAt(kWetX, kWetY);
  ReleaseAt(kWetX, kWetY);
  mDriver.Type("-6");
  mDriver.Key(0xff0d);
  mEditor.Settle();
  EXPECT_NEAR(Plugin().NormalizedToPlain(kWet, Plugin().GetNormalized(kWet)), -6.0, 1e-6);

  // A right press asks the host for its menu of the parameter.
  Handler().OfferContextMenus(true);
  Handler().ClearCalls();
  PressAt(kWetX, kWetY, 3);
  ReleaseAt(kWetX, kWetY, 3);
  const std::vector<HandlerCall> menu = Handler().GetCalls();
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].kind, HandlerCall::kContextMenu);
  EXPECT_EQ(menu[0].id, kWet);
  EXPECT_EQ(menu[1].kind, HandlerCall::kMenuPopup);
}

TEST_F(VeltoranEditor, TheWheelTurnsAKnob)
{
  const double before = Plugin().GetNormalized(kWet);
  const std::array<int, 2> point = mEditor.RootPoint(kWetX, kWetY);
  mDriver.MoveTo(point[0], point[1]);
  for (int notch = 0; notch < 5; ++notch)
  {
    mDriver.Press(5);
    mDriver.Release(5);
  }
  mEditor.Settle();
  EXPECT_NEAR(Plugin().GetNormalized(kWet), before - 0.05, 1e-6);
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
