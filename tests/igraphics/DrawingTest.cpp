#include "GraphicsFixture.h"

#include <filesystem>

#include "IBSwitchControl.h"
#include "IBitmapControl.h"
#include "ITextControl.h"

using namespace iplug::igraphics;

namespace
{

const IColor kBackground(255, 0, 0, 64);
const IColor kRed(255, 255, 0, 0);
const IColor kGreen(255, 0, 255, 0);

// The smallest pixel rectangle holding every pixel of area that differs from colour.
IRECT InkBounds(HeadlessBackend& screen, const IRECT& area, const IColor& colour)
{
  IRECT ink(area.R, area.B, area.L, area.T);
  for (int y = int(area.T); y < int(area.B); ++y)
  {
    for (int x = int(area.L); x < int(area.R); ++x)
    {
      if (Near(screen.GetPixel(x, y), colour, 40))
        continue;
      ink = IRECT(std::min(ink.L, float(x)), std::min(ink.T, float(y)), std::max(ink.R, float(x + 1)),
                  std::max(ink.B, float(y + 1)));
    }
  }
  return ink;
}

class Drawing : public GraphicsTest
{
protected:
  Drawing() { AttachPlainBackground(kBackground); }
};

} // namespace

TEST_F(Drawing, OnlyWhatIsDirtyIsDrawnAndShown)
{
  auto* pLeft = new PaintControl(IRECT(20.f, 20.f, 40.f, 30.f), kRed);
  auto* pRight = new PaintControl(IRECT(60.f, 20.f, 80.f, 30.f), kGreen);
  G().AttachControl(pLeft);
  G().AttachControl(pRight);
  EXPECT_TRUE(G().DrawDirty());
  EXPECT_FALSE(G().IsDirty());
  EXPECT_FALSE(G().DrawDirty());
  const int frames = Screen().NFrames();

  pLeft->SetDirty(false);
  EXPECT_TRUE(G().IsDirty());
  EXPECT_TRUE(G().DrawDirty());
  EXPECT_EQ(Screen().NFrames(), frames + 1);
  EXPECT_EQ(Screen().GetLastFrameRects(), (std::vector<IRECT>{IRECT(19.f, 19.f, 41.f, 31.f)}));
  EXPECT_EQ(pLeft->mNDraws, 2);
  EXPECT_EQ(pRight->mNDraws, 1);
  EXPECT_TRUE(Near(Pixel(30, 25), kRed));
  EXPECT_TRUE(Near(Pixel(70, 25), kGreen));
}

TEST_F(Drawing, AControlIsClippedToItsRectangleWidenedByThreeQuarters)
{
  // Paints far beyond its own rectangle.
  G().AttachControl(new PaintControl(IRECT(20.f, 20.f, 40.f, 30.f), kRed, kNoParameter,
                                     IRECT(0.f, 0.f, kWidth, kHeight)));
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(20, 25), kRed));
  EXPECT_TRUE(Near(Pixel(39, 25), kRed));
  // The pixel column 19..20 is covered to three quarters, 18..19 not at all.
  const IColor partial = Pixel(19, 25);
  EXPECT_NEAR(partial.R, 0.75 * 255, 3);
  EXPECT_NEAR(partial.B, 0.25 * 64, 3);
  EXPECT_TRUE(Near(Pixel(18, 25), kBackground));
  EXPECT_TRUE(Near(Pixel(41, 25), kBackground));
  EXPECT_TRUE(Near(Pixel(30, 18), kBackground));
  EXPECT_TRUE(Near(Pixel(30, 31), kBackground));
}

TEST_F(Drawing, HiddenControlsAreNotDrawnAndTheirAreaIsRepainted)
{
  auto* pControl = new PaintControl(IRECT(20.f, 20.f, 40.f, 30.f), kRed);
  G().AttachControl(pControl);
  G().DrawDirty();
  pControl->Hide(true);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(30, 25), kBackground));
  EXPECT_EQ(pControl->mNDraws, 1);
  pControl->Hide(false);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(30, 25), kRed));
}

TEST_F(Drawing, DisabledControlsDrawAtAQuarterOfTheirWeight)
{
  auto* pControl = new PaintControl(IRECT(20.f, 20.f, 40.f, 30.f), COLOR_WHITE);
  G().AttachControl(pControl);
  pControl->SetDisabled(true);
  G().DrawDirty();
  EXPECT_FLOAT_EQ(pControl->GetBlend().mWeight, 0.25f);
  EXPECT_TRUE(Near(Pixel(30, 25), IColor(255, 64, 64, 112)));
  pControl->SetDisabled(false);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(30, 25), COLOR_WHITE));
  // The state it already has: nothing to draw (an idle handler sets it at every tick).
  const int draws = pControl->mNDraws;
  pControl->SetDisabled(false);
  EXPECT_FALSE(G().DrawDirty());
  EXPECT_EQ(pControl->mNDraws, draws);
}

TEST_F(GraphicsTest, LaterControlsDrawOverEarlierOnesAndTheBackgroundStaysLowest)
{
  G().AttachControl(new PaintControl(IRECT(20.f, 20.f, 40.f, 30.f), kRed));
  G().AttachControl(new PaintControl(IRECT(30.f, 20.f, 50.f, 30.f), kGreen));
  WritePNG(mFolder.File("Late.png"), kWidth, kHeight, {COLOR_WHITE});
  G().AttachBackground("Late.png");
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(25, 25), kRed));
  EXPECT_TRUE(Near(Pixel(35, 25), kGreen));
  EXPECT_TRUE(Near(Pixel(5, 5), COLOR_WHITE));
  EXPECT_EQ(G().GetMouseControlIdx(5.f, 5.f), -1); // the background ignores the mouse
}

TEST_F(Drawing, ASwitchShowsTheFrameOfItsValue)
{
  WritePNG(mFolder.File("Btn.png"), 10, 20, {kRed, kGreen});
  G().AttachControl(new IBSwitchControl(10.f, 10.f, G().LoadBitmap("Btn.png", 2), kSwitch));
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(15, 15), kRed));
  G().SetControlValueFromDelegate(kSwitch, 1.0);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(15, 15), kGreen));
}

// Rows alternating black and white in a double-resolution image, drawn at draw scale 0.67
// (a third of its pixels): every pixel comes out the grey of the mean, none near black or
// white, as no row is skipped.
TEST_F(Drawing, ImagesShrunkToLessThanHalfTheirSizeKeepEveryRow)
{
  std::vector<IColor> rows;
  for (int row = 0; row < 60; ++row)
    rows.push_back(row % 2 ? COLOR_WHITE : COLOR_BLACK);
  WritePNG(mFolder.File("Rows@2x.png"), 60, 60, rows);
  G().AttachControl(new IBitmapControl(0.f, 0.f, G().LoadBitmap("Rows.png")));
  G().Resize(kWidth, kHeight, 0.67f);
  G().DrawDirty();
  int notGrey = 0;
  for (int y = 1; y < 19; ++y)
  {
    for (int x = 1; x < 19; ++x)
      notGrey += !Near(Pixel(x, y), IColor(255, 128, 128, 128), 12);
  }
  EXPECT_EQ(notGrey, 0);
}

TEST_F(Drawing, TextIsAlignedInItsRectangleAsItsStyleSays)
{
  std::filesystem::copy_file(FontPath(), mFolder.File("Test.ttf"));
  ASSERT_TRUE(G().LoadFont("Test", "Test.ttf"));
  struct Case
  {
    EAlign align;
    EVAlign valign;
  };
  const IRECT area(10.f, 10.f, 90.f, 70.f);
  for (const Case& c : {Case{EAlign::Near, EVAlign::Top}, Case{EAlign::Center, EVAlign::Middle},
                        Case{EAlign::Far, EVAlign::Bottom}})
  {
    auto* pText = new ITextControl(area, "HH", IText(12.f, COLOR_WHITE, "Test", c.align, c.valign));
    G().AttachControl(pText);
    G().DrawDirty();
    const IRECT ink = InkBounds(Screen(), area, kBackground);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR(ink.H(), 6.f, 1.5f); // capitals of a face 12 units from ascender to descender
    switch (c.align)
    {
      case EAlign::Near: EXPECT_NEAR(ink.L, area.L, 2.f); break;
      case EAlign::Center: EXPECT_NEAR(ink.MW(), area.MW(), 1.5f); break;
      case EAlign::Far: EXPECT_NEAR(ink.R, area.R, 2.f); break;
    }
    switch (c.valign)
    {
      case EVAlign::Top: EXPECT_NEAR(ink.T, area.T + 3.f, 2.5f); break;   // the ascent's room above capitals
      case EVAlign::Middle: EXPECT_NEAR(ink.MH(), area.MH(), 2.5f); break;
      case EVAlign::Bottom: EXPECT_NEAR(ink.B, area.B - 3.f, 2.5f); break; // the descent's room below the baseline
    }
    pText->Hide(true);
  }
}

// A text size is the height from the face's ascender to its descender, as stb_truetype sizes
// a face by pixel height: 1.4 em for the editor's font.
TEST_F(Drawing, TextSizeIsTheHeightFromAscenderToDescender)
{
  std::filesystem::copy_file(FontPath(), mFolder.File("Test.ttf"));
  ASSERT_TRUE(G().LoadFont("Test", "Test.ttf"));
  for (const float size : {14.f, 28.f})
  {
    IRECT bounds;
    const float width = G().MeasureText(IText(size, COLOR_WHITE, "Test"), "HHHHHHHHHH", &bounds);
    EXPECT_NEAR(bounds.H(), size, 1.f);
    // Capital H of Poppins advances by 0.7 em.
    EXPECT_NEAR(width, 10 * 0.7f * size / 1.4f, 0.1f * size);
  }
}

TEST_F(Drawing, TextSizeIsInLayoutUnits)
{
  std::filesystem::copy_file(FontPath(), mFolder.File("Test.ttf"));
  ASSERT_TRUE(G().LoadFont("Test", "Test.ttf"));
  G().AttachControl(new ITextControl(IRECT(0.f, 0.f, kWidth, kHeight), "H", IText(20.f, COLOR_WHITE, "Test")));
  G().DrawDirty();
  const float height1 = InkBounds(Screen(), IRECT(0.f, 0.f, kWidth, kHeight), kBackground).H();
  G().Resize(kWidth, kHeight, 1.5f);
  G().DrawDirty();
  const float height15 = InkBounds(Screen(), IRECT(0.f, 0.f, 1.5f * kWidth, 1.5f * kHeight), kBackground).H();
  EXPECT_NEAR(height15 / height1, 1.5f, 0.12f);
}
