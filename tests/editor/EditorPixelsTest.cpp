// What the editor draws where pixels are the clearest proof: the knob frame for a value, the
// faded look of a disabled control under a label at full strength, the mask over the high band.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <vector>

#include "EditorHost.h"
#include "TempFolder.h"
#include "IKnobControl.h"

using namespace iplug::igraphics;
using editortest::EditorHost;

namespace
{

// The pixels of a rectangle of the editor at scale 1, row by row.
std::vector<IColor> Region(EditorHost& host, const IRECT& area)
{
  host.G().DrawDirty();
  std::vector<IColor> pixels;
  for (int y = int(area.T); y < int(area.B); ++y)
    for (int x = int(area.L); x < int(area.R); ++x)
      pixels.push_back(host.Screen().GetPixel(x, y));
  return pixels;
}

int Difference(const IColor& a, const IColor& b)
{
  return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

int CountDifferent(const std::vector<IColor>& a, const std::vector<IColor>& b, int threshold = 30)
{
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += Difference(a[i], b[i]) > threshold;
  return n;
}

bool IsWhite(const IColor& c) { return c.R >= 250 && c.G >= 250 && c.B >= 250; }

class EditorPixelsTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(mHost.OpenEditor()); }

  EditorHost mHost;
};

} // namespace

// A knob draws frame 1 for 0, frame n for 1, and for 0.5 frame 51 both of 100 and of 101
// frames: shown with bitmaps whose frames are each one shade of red, frame k at red k - 1.
TEST_F(EditorPixelsTest, KnobsDrawTheFrameOfTheirValue)
{
  const TempFolder folder;
  auto frames = [&](int n) {
    const std::string path = folder.File("Frames" + std::to_string(n) + ".png");
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4 * n);
    cairo_t* cr = cairo_create(pSurface);
    for (int k = 0; k < n; ++k)
    {
      cairo_set_source_rgb(cr, k / 255.0, 0, 0);
      cairo_rectangle(cr, 0, 4 * k, 4, 4);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(pSurface, path.c_str());
    cairo_surface_destroy(pSurface);
    return mHost.G().LoadBitmap(path.c_str(), n);
  };
  mHost.G().AttachControl(new IKnobControl(IRECT(0, 0, 4, 4), frames(100), kIOTrim, IText()));
  mHost.G().AttachControl(new IKnobControl(IRECT(8, 0, 12, 4), frames(101), kIOTrim, IText()));
  struct FrameCase
  {
    double normalized;
    int frame100;
    int frame101;
  };
  for (const FrameCase& c : {FrameCase{0., 1, 1}, FrameCase{1., 100, 101}, FrameCase{0.5, 51, 51}})
  {
    SCOPED_TRACE(c.normalized);
    mHost.Set(kIOTrim, -6. + 12. * c.normalized);
    EXPECT_EQ(mHost.Pixel(1, 1).R, c.frame100 - 1);
    EXPECT_EQ(mHost.Pixel(9, 1).R, c.frame101 - 1);
  }
}

// The IOTrim knob's picture follows its value and comes back with it.
TEST_F(EditorPixelsTest, TheKnobFrameChangesWithTheValue)
{
  const IRECT knob(331, 264, 381, 296);
  const std::vector<IColor> atDefault = Region(mHost, knob);
  mHost.Set(kIOTrim, 6.);
  EXPECT_GT(CountDifferent(atDefault, Region(mHost, knob)), 50);
  mHost.Set(kIOTrim, 0.);
  EXPECT_EQ(CountDifferent(Region(mHost, knob), atDefault, 0), 0);
}

// Disabled in wideband, the Freq knob's bitmap is faded while its label keeps every white
// pixel.
TEST_F(EditorPixelsTest, DisabledControlsFadeTheirBitmapButNotTheirLabel)
{
  mHost.Set(kSplitBand, 1);
  const IRECT body(32, 38, 89, 100);
  const IRECT label(32, 100, 89, 118);
  const std::vector<IColor> enabledBody = Region(mHost, body);
  const std::vector<IColor> enabledLabel = Region(mHost, label);
  mHost.Set(kSplitBand, 0);
  ASSERT_TRUE(mHost.ControlsOf(kFreq).front()->IsDisabled());
  EXPECT_GT(CountDifferent(enabledBody, Region(mHost, body)), 200);
  const std::vector<IColor> disabledLabel = Region(mHost, label);
  int white = 0;
  for (size_t i = 0; i < enabledLabel.size(); ++i)
  {
    if (IsWhite(enabledLabel[i]))
    {
      ++white;
      EXPECT_TRUE(IsWhite(disabledLabel[i])) << "label pixel " << i;
    }
  }
  EXPECT_GT(white, 20) << "the label \"1000 Hz\" is drawn";
}

// The mask veils the high band's region in wideband only; the crossover panel at its left
// is never under it.
TEST_F(EditorPixelsTest, TheMaskVeilsTheHighBandInWidebandOnly)
{
  const IRECT highBand(380, 100, 400, 115);
  const IRECT besideIt(95, 100, 110, 115);
  mHost.Set(kSplitBand, 1);
  const std::vector<IColor> open = Region(mHost, highBand);
  const std::vector<IColor> beside = Region(mHost, besideIt);
  mHost.Set(kSplitBand, 0);
  const std::vector<IColor> veiled = Region(mHost, highBand);
  EXPECT_EQ(CountDifferent(open, veiled, 10), static_cast<int>(open.size()));
  for (size_t i = 0; i < open.size(); ++i)
    EXPECT_LT(veiled[i].R + veiled[i].G + veiled[i].B, open[i].R + open[i].G + open[i].B);
  EXPECT_EQ(CountDifferent(beside, Region(mHost, besideIt), 0), 0);
}
