// What the design must give the texts and states that the editor draws over its images:
// readable label strips, light plates for the selectors' black texts, dark wells for the
// white readouts and distinct frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ImageReader.h"
#include "Painters.h"

namespace
{

using veltoran::layout::ControlKind;
using veltoran::layout::ControlPlacement;
using veltoran::layout::kControls;
using veltoran::layout::Rect;
using resourcetest::BundleImages;
using resourcetest::Luminance;
using resourcetest::PixelAt;

// Where the glyphs of a value label land: the label is bottom-aligned 4 units below the
// rectangle and clipped at its bottom edge, so capitals reach about 13 units up.
constexpr double kValueGlyphHeight = 13;

// White text on a background of at most this luminance keeps a contrast of about 4.5 : 1.
constexpr double kDarkEnoughForWhite = 0.18;
// Black text on a background of at least this luminance keeps a contrast of 5 : 1.
constexpr double kLightEnoughForBlack = 0.2;

std::vector<double> Luminances(cairo_surface_t* image, const Rect& pixels)
{
  std::vector<double> values;
  for (int y = static_cast<int>(pixels.top); y < static_cast<int>(pixels.bottom); ++y)
    for (int x = static_cast<int>(pixels.left); x < static_cast<int>(pixels.right); ++x)
      values.push_back(Luminance(PixelAt(image, x, y)));
  return values;
}

// The luminance that `share` of the values stay at or under.
double Quantile(std::vector<double> values, double share)
{
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * (values.size() - 1))];
}

Rect Scaled(const Rect& rect, int scale)
{
  return {rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

bool SameFrames(cairo_surface_t* image, int pitch, int a, int b)
{
  cairo_surface_flush(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  return std::equal(data + a * pitch * stride, data + (a + 1) * pitch * stride,
                    data + b * pitch * stride);
}

class ValueLabelStrip : public testing::TestWithParam<int>
{
protected:
  static BundleImages sImages;
};
BundleImages ValueLabelStrip::sImages;

// Every frame of every knob, and each slider's track with the handle at either end and in
// the middle, composed over the background: under the value label's glyphs almost every
// pixel stays dark enough for white text.
TEST_P(ValueLabelStrip, StaysDarkUnderEveryKnobFrameAndSliderPosition)
{
  const int scale = GetParam();
  for (const ControlPlacement& control : kControls)
  {
    if (control.kind != ControlKind::Knob && control.kind != ControlKind::Slider)
      continue;
    SCOPED_TRACE(control.name);
    const Rect& rect = control.rect;
    const Rect glyphs =
      Scaled({0, rect.Height() - kValueGlyphHeight, rect.Width(), rect.Height()}, scale);
    const auto check = [&](resgen::SurfacePtr composed, const std::string& what) {
      const std::vector<double> values = Luminances(composed.get(), glyphs);
      EXPECT_LE(Quantile(values, 0.95), kDarkEnoughForWhite) << what;
    };
    if (control.kind == ControlKind::Knob)
    {
      for (int frame = 0; frame < resgen::FindImage(control.image).frames; ++frame)
        check(sImages.ComposeOverBackground(rect, control.image, frame, scale),
              "frame " + std::to_string(frame));
    }
    else
    {
      const double travel = rect.Width() - resgen::design::kSliderHandleSize;
      for (double value : {0.0, 0.5, 1.0})
        check(sImages.ComposeOverBackground(rect, control.image, 0, scale,
                                            rect.left + value * travel),
              "value " + std::to_string(value));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ValueLabelStrip, testing::Values(1, 2),
                         testing::PrintToStringParamName());

class Background : public testing::TestWithParam<int>
{
protected:
  cairo_surface_t* Image() { return mImages.Get("Background.png", GetParam()); }
  Rect Inside(const Rect& rect) { return Scaled(rect.Grown(-1), GetParam()); }

private:
  BundleImages mImages;
};

TEST_P(Background, IsOpaqueEverywhere)
{
  cairo_surface_t* image = Image();
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x)
      ASSERT_EQ(PixelAt(image, x, y).a, 1.0) << x << ", " << y;
}

// The framework writes the selectors' option texts in black.
TEST_P(Background, SelectorsSitOnPlatesLightEnoughForBlackText)
{
  for (const ControlPlacement& control : kControls)
    if (control.kind == ControlKind::Selector)
    {
      const std::vector<double> values = Luminances(Image(), Inside(control.rect));
      EXPECT_GE(*std::min_element(values.begin(), values.end()), kLightEnoughForBlack)
        << control.name;
    }
}

TEST_P(Background, ReadoutsSitInWellsDarkEnoughForWhiteText)
{
  for (const ControlPlacement& control : kControls)
    if (control.kind == ControlKind::Readout)
    {
      const std::vector<double> values = Luminances(Image(), Inside(control.rect));
      EXPECT_LE(*std::max_element(values.begin(), values.end()), kDarkEnoughForWhite)
        << control.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, Background, testing::Values(1, 2),
                         testing::PrintToStringParamName());

struct StripCase
{
  const char* file;
  int scale;
};

void PrintTo(const StripCase& strip, std::ostream* out)
{
  *out << resgen::ScaledFileName(strip.file, strip.scale);
}

class FrameStrip : public testing::TestWithParam<StripCase>
{
protected:
  BundleImages mImages;
};

// A knob that shows the same picture for two neighbouring values, or a switch whose states
// look alike, has its frames wrong.
TEST_P(FrameStrip, NeighbouringFramesDiffer)
{
  const resgen::ImageSpec& spec = resgen::FindImage(GetParam().file);
  cairo_surface_t* image = mImages.Get(spec.file, GetParam().scale);
  const int pitch = cairo_image_surface_get_height(image) / spec.frames;
  for (int frame = 1; frame < spec.frames; ++frame)
    EXPECT_FALSE(SameFrames(image, pitch, frame - 1, frame)) << "frame " << frame;
}

// The editor finds a frame at the frame height times the frame number, in layout units, which
// can be a pixel off the image's own pitch (59 pixels of "BypassBtn@2x.png" per frame, 29
// units); a clear first and last row in each frame and clear rows below the last frame keep
// that from showing a sliver of the neighbouring frame.
TEST_P(FrameStrip, FramesKeepClearEdgeRows)
{
  const resgen::ImageSpec& spec = resgen::FindImage(GetParam().file);
  cairo_surface_t* image = mImages.Get(spec.file, GetParam().scale);
  const int height = cairo_image_surface_get_height(image);
  const int pitch = height / spec.frames;
  std::vector<int> rows;
  for (int frame = 0; frame < spec.frames; ++frame)
    rows.insert(rows.end(), {frame * pitch, frame * pitch + pitch - 1});
  for (int row = spec.frames * pitch; row < height; ++row)
    rows.push_back(row);
  for (int row : rows)
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x)
      ASSERT_EQ(PixelAt(image, x, row).a, 0.0) << "row " << row << ", x " << x;
}

std::vector<StripCase> MultiFrameImages()
{
  std::vector<StripCase> cases;
  for (const resgen::ImageSpec& spec : resgen::Images())
    if (spec.frames > 1)
      for (int scale : {1, 2})
        cases.push_back({spec.file, scale});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MultiFrame, FrameStrip, testing::ValuesIn(MultiFrameImages()),
                         [](const testing::TestParamInfo<StripCase>& info) {
                           const std::string file = info.param.file;
                           return file.substr(0, file.find('.')) + "_" +
                                  std::to_string(info.param.scale) + "x";
                         });

// The mask dims the high band without hiding it.
TEST(Mask, IsATranslucentVeil)
{
  BundleImages images;
  for (int scale : {1, 2})
  {
    cairo_surface_t* mask = images.Get("Mask.png", scale);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    double sum = 0;
    int count = 0;
    for (int y = height / 8; y < height * 7 / 8; ++y)
      for (int x = width / 8; x < width * 7 / 8; ++x, ++count)
      {
        const double alpha = PixelAt(mask, x, y).a;
        ASSERT_LT(alpha, 0.9) << "scale " << scale << " at " << x << ", " << y;
        sum += alpha;
      }
    EXPECT_GT(sum / count, 0.5) << "scale " << scale;
  }
}

} // namespace
