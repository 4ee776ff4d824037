// What the window shows: the headless editor's picture, at the design size and scaled, after
// the host resizes, and at a content scale factor.
#include "WindowFixture.h"

using namespace Steinberg;

namespace
{

using WindowPicture = WindowTest;

TEST_F(WindowPicture, MatchesTheHeadlessEditorAtScalesOneAndOneAndAHalf)
{
  ASSERT_TRUE(mEditor.Open());
  mEditor.Settle();
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.f)));

  // The host resizes its window, then the view.
  ViewRect size{0, 0, 702, 509};
  mEditor.Parent().Resize(702, 509);
  ASSERT_EQ(mEditor.View()->onSize(&size), kResultTrue);
  mEditor.Settle();
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.5f)));
}

TEST_F(WindowPicture, AnExposedWindowIsDrawnAgain)
{
  ASSERT_TRUE(mEditor.Open());
  mEditor.Settle();
  // A window mapped on top and taken away again leaves the area exposed.
  {
    vst3host::X11ParentWindow cover(0, 0, 200, 150);
    mEditor.Settle(std::chrono::milliseconds(20));
  }
  mEditor.Settle();
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.f)));
}

TEST_F(WindowPicture, AContentScaleFactorAsksTheHostForTheScaledSize)
{
  ASSERT_TRUE(mEditor.Open());
  IPlugViewContentScaleSupport* pScaling = nullptr;
  ASSERT_EQ(mEditor.View()->queryInterface(IPlugViewContentScaleSupport::iid,
                                           reinterpret_cast<void**>(&pScaling)),
            kResultOk);
  EXPECT_EQ(pScaling->setContentScaleFactor(1.5f), kResultTrue);
  pScaling->release();
  ASSERT_FALSE(mEditor.Frame().GetResizeRequests().empty());
  const ViewRect asked = mEditor.Frame().GetResizeRequests().back();
  EXPECT_EQ(asked.getWidth(), 702);
  EXPECT_EQ(asked.getHeight(), 509);
  mEditor.Settle();
  // Draw scale 1 on a screen of 1.5: the same pixels as draw scale 1.5 on a plain screen.
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.5f)));
}

} // namespace
