/*
 * Checks how the editor resizes. Requested scales are clamped to the context's limits, the corner
 * handle turns drags into a scale or a new layout size, layout runs again on resize only when that
 * is switched on, and the delegate runs layout and resends parameters each time it opens a
 * context. The Resizing fixture sets limits of 0.67 to 1.5 on the context the base fixture has
 * already opened, before any test body runs.
 */
#include "GraphicsFixture.h"

#include "ICornerResizerControl.h"

using namespace iplug::igraphics;

namespace
{

class Resizing : public GraphicsTest
{
protected:
  Resizing()
  {
    G().mMinScale = 0.67f;
    G().mMaxScale = 1.5f;
  }
};

} // namespace

TEST_F(Resizing, EveryScaleIsHeldBetweenTheLimits)
{
  struct Case
  {
    float requested;
    float expected;
  };
  // Requests above the maximum fall to 1.5, those below the minimum (negative ones too) rise to
  // 0.67, and the limits themselves are kept as they are.
  for (const Case& c : {Case{1.2f, 1.2f}, Case{3.f, 1.5f}, Case{0.1f, 0.67f}, Case{-1.f, 0.67f},
                        Case{1.5f, 1.5f}, Case{0.67f, 0.67f}})
  {
    G().Resize(kWidth, kHeight, c.requested);
    EXPECT_FLOAT_EQ(G().GetDrawScale(), c.expected) << c.requested;
    // The backend's pixel width follows the clamped scale: 100 × 0.67 rounds to 67.
    EXPECT_EQ(Screen().PixelWidth(), std::lround(kWidth * c.expected)) << c.requested;
  }
  G().Resize(kWidth, kHeight, 1.2f);
  // A NaN request is ignored and the previous scale, 1.2, stays.
  G().Resize(kWidth, kHeight, std::nanf(""));
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.2f);
}

TEST_F(Resizing, CornerHandleScalesTheEditorByOneFactorWithinTheLimits)
{
  G().AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_WHITE, COLOR_BLACK, 10.f);
  ICornerResizerControl* pHandle = G().GetCornerResizer();
  ASSERT_NE(pHandle, nullptr);
  EXPECT_EQ(pHandle->GetRECT(), IRECT(90.f, 70.f, 100.f, 80.f));
  // The handle is kept outside the control list, so hit counts and control indices stay as they
  // were.
  EXPECT_EQ(G().NControls(), 0); // kept apart from the list

  // The corner follows the pointer: (100 + 18) + (80 + 18) window units over 180 units.
  Drag(95.f, 75.f, 18.f, 18.f);
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.2f);
  EXPECT_EQ(G().Width(), kWidth);
  // The layout width stays at 100, while the pixels grow to 100 × 1.2 = 120 by 80 × 1.2 = 96.
  EXPECT_EQ(Screen().PixelWidth(), 120);
  EXPECT_EQ(Screen().PixelHeight(), 96);
  // Still in the corner in layout units.
  EXPECT_EQ(pHandle->GetRECT(), IRECT(90.f, 70.f, 100.f, 80.f));

  // (500 + 480) / 180 is about 5.4, which the limit cuts to 1.5.
  Drag(95.f, 75.f, 400.f, 400.f);
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.5f);
  // (10 + 10) / 180 is about 0.11, which the limit raises to 0.67.
  Drag(95.f, 75.f, -90.f, -70.f);
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 0.67f);
}

TEST_F(Resizing, CornerHandleIsDrawnAboveTheControlsInItsStateColour)
{
  G().AttachControl(new PaintControl(G().GetBounds(), COLOR_BLACK));
  G().AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_GRAY, COLOR_WHITE, COLOR_BLACK, 10.f);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(98, 78), COLOR_GRAY));
  EXPECT_TRUE(Near(Pixel(91, 71), COLOR_BLACK)); // the upper left half stays uncovered
  G().EnableTooltips(true);
  G().OnMouseOver(98.f, 78.f, {});
  G().DrawDirty();
  // Hovering over the handle switches it to the second colour passed, white.
  EXPECT_TRUE(Near(Pixel(98, 78), COLOR_WHITE));
}

TEST_F(Resizing, SizeModeChangesTheLayoutSizeAndKeepsTheScale)
{
  G().AttachCornerResizer(EUIResizerMode::Size, false, COLOR_GRAY, COLOR_GRAY, COLOR_GRAY, 10.f);
  Drag(95.f, 75.f, 20.f, -10.f);
  // In size mode the drag changes the layout size, 100 + 20 by 80 − 10, and the handle moves to
  // the new corner.
  EXPECT_EQ(G().Width(), 120);
  EXPECT_EQ(G().Height(), 70);
  EXPECT_FLOAT_EQ(G().GetDrawScale(), 1.f);
  EXPECT_EQ(G().GetCornerResizer()->GetRECT(), IRECT(110.f, 60.f, 120.f, 70.f));
}

TEST_F(Resizing, TheReLayoutFlagRunsTheLayoutAgainOnResize)
{
  int layouts = 0;
  mDelegate.mLayoutFunc = [&layouts](IGraphics*) { ++layouts; };
  G().Resize(kWidth, kHeight, 1.2f);
  // Layout does not run again on resize unless SetLayoutOnResize is on.
  EXPECT_EQ(layouts, 0);
  G().SetLayoutOnResize(true);
  G().Resize(kWidth, kHeight, 1.3f);
  EXPECT_EQ(layouts, 1);
}

TEST(EditorDelegate, OpeningRunsResizeWindowLayoutThenResendOnAFreshContext)
{
  TempFolder folder;
  TestDelegate delegate;
  delegate.MakeGraphicsIn(folder.Path(), 100, 80);
  std::vector<std::string> seen;
  delegate.mLayoutFunc = [&](IGraphics* pGraphics) {
    // Records, at each layout, the draw scale, whether a backend is attached and how many resends
    // have happened so far.
    seen.push_back("layout at " + std::to_string(pGraphics->GetDrawScale()) +
                   (pGraphics->GetBackend() ? " with a backend" : " without a backend") +
                   " after " + std::to_string(delegate.mNUIChanges) + " resends");
    pGraphics->mMinScale = 0.67f;
    pGraphics->mMaxScale = 1.5f;
    pGraphics->AttachControl(new PaintControl(IRECT(0.f, 0.f, 10.f, 10.f), COLOR_WHITE, kGain));
  };

  // An offscreen opening has no window to return.
  EXPECT_EQ(delegate.OpenWindow(nullptr), nullptr); // offscreen: no window to hand out
  ASSERT_NE(delegate.GetUI(), nullptr);
  // The delegate sends each parameter to the new context once, after layout.
  EXPECT_EQ(delegate.mNUIChanges, kNumTestParams);
  // The control layout bound to kGain was given the parameter's value by the resend.
  EXPECT_NEAR(delegate.GetUI()->GetControl(0)->GetValue(), delegate.GetParam(kGain)->GetNormalized(), 1e-12);

  // The scale set before closing is carried over to the next opening, which lays out at 1.25.
  delegate.GetUI()->Resize(100, 80, 1.25f);
  delegate.CloseWindow();
  EXPECT_EQ(delegate.GetUI(), nullptr);

  delegate.OpenWindow(nullptr);
  // mNUIChanges keeps counting across openings, so the second layout sees the resends of the first
  // opening.
  EXPECT_EQ(delegate.mNContextsMade, 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"layout at " + std::to_string(1.f) + " with a backend after 0 resends",
                                            "layout at " + std::to_string(1.25f) + " with a backend after " +
                                              std::to_string(kNumTestParams) + " resends"}));
  EXPECT_EQ(delegate.GetUI()->NControls(), 1);
  // 100 layout units at scale 1.25 make 125 pixels.
  EXPECT_EQ(static_cast<HeadlessBackend*>(delegate.GetUI()->GetBackend())->PixelWidth(), 125);
}

TEST(EditorDelegate, AnOpeningWithAMissingResourceClosesCleanlyAndNamesTheFile)
{
  TempFolder folder;
  WritePNG(folder.File("Present.png"), 4, 4, {COLOR_WHITE});
  TestDelegate delegate;
  delegate.MakeGraphicsIn(folder.Path(), 100, 80);
  const char* file = "Absent.png";
  // file is captured by reference, so changing it before the second opening changes what that
  // layout loads.
  delegate.mLayoutFunc = [&file](IGraphics* pGraphics) {
    pGraphics->AttachBackground("Present.png");
    pGraphics->LoadBitmap(file, 2);
  };

  EXPECT_EQ(delegate.OpenWindow(nullptr), nullptr);
  EXPECT_EQ(delegate.GetUI(), nullptr);
  // The error message names the file that failed, in quotes.
  EXPECT_NE(delegate.GetEditorOpenError().find("\"Absent.png\""), std::string::npos);
  EXPECT_EQ(delegate.mNUIChanges, 0);
  // Even the background loaded before the failure has been released.
  EXPECT_EQ(APIBitmap::NLoaded(), 0);

  file = "Present.png";
  delegate.OpenWindow(nullptr);
  EXPECT_NE(delegate.GetUI(), nullptr);
  EXPECT_TRUE(delegate.GetEditorOpenError().empty());
}
