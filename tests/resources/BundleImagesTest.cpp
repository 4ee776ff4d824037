// The editor's images and font as the VST3 bundle carries them in Contents/Resources.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Cairo.h"
#include "ImageTable.h"

namespace
{

namespace fs = std::filesystem;

// All tests in this file read from the folder this build-supplied path names.
const fs::path kResources = VELTORAN_BUNDLE_RESOURCES;

// The editor's resource table: images stacked vertically, sizes at double resolution, and the
// frame in layout units that the editor sizes its controls by.
struct ImageFacts
{
  // The base file name; resgen::ScaledFileName derives each scale's name from it.
  const char* file;
  // Frames are stacked top to bottom, so the image height divided by this count gives one frame.
  int frames;
  int width2x, height2x;
  int frameWidth, frameHeight;
};

// BypassBtn traced through the test: at scale 1 the image is 59/2 = 29 by 118/2 = 59 pixels, so a
// frame is 29/1 = 29 by 59/1/2 = 29; at scale 2 it is 59 by 118, so a frame is 59/2 = 29 by
// 118/2/2 = 29, both matching 29 by 29 through integer division.
const ImageFacts kImageFacts[] = {
  {"Background.png", 1, 936, 678, 468, 339}, {"Knob.png", 100, 115, 16000, 57, 80},
  {"TrimKnob.png", 101, 100, 10100, 50, 50}, {"Slider.png", 1, 34, 34, 17, 17},
  {"SliderBkg.png", 1, 428, 62, 214, 31},    {"smallKnob1.png", 101, 84, 6262, 42, 31},
  {"MixKnob.png", 100, 100, 10000, 50, 50},  {"BypassBtn.png", 2, 59, 118, 29, 29},
  {"SmallBtn.png", 2, 34, 68, 17, 17},       {"Btn.png", 2, 42, 84, 21, 21},
  {"PolBtn.png", 2, 34, 68, 17, 17},         {"Mask.png", 1, 686, 224, 343, 112},
};

// gtest prints a parameter through this overload, so failures show the file name instead of the
// struct's raw bytes.
void PrintTo(const ImageFacts& facts, std::ostream* out)
{
  *out << facts.file;
}

// A file that cannot be opened reads as an empty vector, which the size checks below catch.
std::vector<unsigned char> ReadBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes most significant first, the order PNG and TrueType store integers in; the
// caller must keep at + 3 inside bytes.
std::uint32_t BigEndian32(const std::vector<unsigned char>& bytes, std::size_t at)
{
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

class BundleImage : public testing::TestWithParam<ImageFacts>
{
};

TEST_P(BundleImage, HasTheTablesSizeAndFramesAtBothScales)
{
  const ImageFacts& facts = GetParam();
  for (int scale : {1, 2})
  {
    const std::string file = resgen::ScaledFileName(facts.file, scale);
    SCOPED_TRACE(file);
    const fs::path path = kResources / file;
    ASSERT_TRUE(fs::exists(path));

    // 8-bit RGBA: the header chunk's bit depth 8 and colour type 6.
    const std::vector<unsigned char> bytes = ReadBytes(path);
    // A PNG opens with an 8-byte signature and then the header chunk's length and type, so width
    // sits at offset 16 and bit depth and colour type at 24 and 25; the size check keeps those
    // reads inside the file.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 6);

    const resgen::SurfacePtr image = resgen::LoadPng(path.string());
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    // The decoded width must agree with the width written in the file's own header.
    EXPECT_EQ(static_cast<std::uint32_t>(width), BigEndian32(bytes, 16));
    // Single resolution is each double-resolution dimension halved and cut to whole pixels.
    EXPECT_EQ(width, scale == 2 ? facts.width2x : facts.width2x / 2);
    EXPECT_EQ(height, scale == 2 ? facts.height2x : facts.height2x / 2);
    // The editor's frame arithmetic: pixels over the scale, then over the frame count.
    EXPECT_EQ(width / scale, facts.frameWidth);
    // Knob at scale 2: 16000 / 2 / 100 = 80 layout units per frame.
    EXPECT_EQ(height / scale / facts.frames, facts.frameHeight);
  }
}

// Each instance is named after the file up to its first dot, so Knob.png becomes Knob; gtest needs
// these names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ResourceTable, BundleImage, testing::ValuesIn(kImageFacts),
                         [](const testing::TestParamInfo<ImageFacts>& info) {
                           const std::string file = info.param.file;
                           return file.substr(0, file.find('.'));
                         });

// A stray or a missing file in the folder makes the two sets differ.
TEST(BundleResources, HoldEveryImageAtBothScalesTheFontAndItsLicenceAndNothingElse)
{
  std::set<std::string> expected = {"Poppins-Medium.ttf", "Poppins-OFL.txt"};
  for (const ImageFacts& facts : kImageFacts)
    for (int scale : {1, 2})
      expected.insert(resgen::ScaledFileName(facts.file, scale));

  std::set<std::string> present;
  // directory_iterator does not descend into subfolders and throws if the folder is absent.
  for (const fs::directory_entry& entry : fs::directory_iterator(kResources))
    present.insert(entry.path().filename().string());
  EXPECT_EQ(present, expected);
}

TEST(BundleResources, FontIsTheFetchedTrueTypeFileWithItsLicence)
{
  const std::vector<unsigned char> font = ReadBytes(kResources / "Poppins-Medium.ttf");
  ASSERT_GE(font.size(), 4u);
  EXPECT_EQ(BigEndian32(font, 0), 0x00010000u);  // TrueType outlines
  // Must equal, byte for byte, the font file that VELTORAN_FONT names.
  EXPECT_EQ(font, ReadBytes(VELTORAN_FONT));

  const std::vector<unsigned char> licence = ReadBytes(kResources / "Poppins-OFL.txt");
  const std::string text(licence.begin(), licence.end());
  // Only the licence's title line is checked, so the rest of the text may vary.
  EXPECT_NE(text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
}

} // namespace
