// The AAX build's resources embedded in a module: every image only at double resolution
// under type PNG, the font under type TTF, names in capitals, found as Windows finds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "APIBitmap.h"
#include "EmbeddedResource.h"
#include "ImageTable.h"

namespace
{

using iplug::EmbeddedResource;
using iplug::FindEmbeddedResource;

// A missing file reads as empty, which HoldsFile then accepts only for an empty resource.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each character passes through unsigned char because std::toupper needs a value representable as
// unsigned char.
std::string Upper(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Sizes are compared first, so std::equal never reads past the end of the resource's data.
bool HoldsFile(const EmbeddedResource& resource, const std::string& path)
{
  const std::vector<unsigned char> file = ReadBytes(path);
  return resource.size == file.size() && std::equal(file.begin(), file.end(), resource.data);
}

TEST(AaxResources, CarryEveryImageOnlyAtDoubleResolution)
{
  for (const resgen::ImageSpec& image : resgen::Images())
  {
    const std::string name2x = resgen::ScaledFileName(image.file, 2);
    SCOPED_TRACE(name2x);
    const EmbeddedResource* resource = FindEmbeddedResource("PNG", Upper(name2x).c_str());
    ASSERT_NE(resource, nullptr);
    // The stored type and name must be the capitalised spellings themselves, not merely match
    // regardless of case.
    EXPECT_STREQ(resource->type, "PNG");
    EXPECT_STREQ(resource->name, Upper(name2x).c_str());
    EXPECT_TRUE(HoldsFile(*resource, std::string(VELTORAN_IMAGE_DIR) + "/" + name2x));

    // Decoded as the editor decodes it.
    const std::shared_ptr<iplug::igraphics::APIBitmap> decoded =
      iplug::igraphics::APIBitmap::Load(*resource, 2);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->PixelWidth(), image.width2x);
    EXPECT_EQ(decoded->PixelHeight(), image.height2x);

    // The unscaled name must be absent, so no single-resolution image is embedded.
    EXPECT_EQ(FindEmbeddedResource("PNG", Upper(image.file).c_str()), nullptr);
  }
}

TEST(AaxResources, CarryTheFontAsTrueType)
{
  const EmbeddedResource* font = FindEmbeddedResource("TTF", "POPPINS-MEDIUM.TTF");
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(HoldsFile(*font, VELTORAN_FONT));
}

TEST(AaxResources, HoldNothingBesideTheImagesAndTheFont)
{
  // One entry per image plus one for the font, so any extra resource changes the count.
  EXPECT_EQ(iplug::EmbeddedResources().size(), resgen::Images().size() + 1);
}

TEST(FindEmbeddedResource, IgnoresTheCaseOfTypeAndName)
{
  const EmbeddedResource* capitals = FindEmbeddedResource("PNG", "KNOB@2X.PNG");
  ASSERT_NE(capitals, nullptr);
  // Every spelling must return the very same entry pointer.
  EXPECT_EQ(FindEmbeddedResource("png", "Knob@2x.png"), capitals);
  EXPECT_EQ(FindEmbeddedResource("Png", "knob@2X.PNG"), capitals);
}

TEST(FindEmbeddedResource, FindsNothingForAnyOtherTypeOrName)
{
  struct Case
  {
    const char* type;
    const char* name;
  };
  const Case cases[] = {
    {"TTF", "KNOB@2X.PNG"},        // right name, wrong type
    {"PNG", "POPPINS-MEDIUM.TTF"}, // the font under the image type
    {"PNG", "KNOB@2X"},            // a name's prefix
    {"PNG", "KNOB@2X.PNG "},       // a longer name
    {"PNG", "KNOB@3X.PNG"},        // a scale that is not carried
    {"", "KNOB@2X.PNG"},
    {"PNG", ""},
    {nullptr, "KNOB@2X.PNG"},
    {"PNG", nullptr},
  };
  // Null arguments are printed as "null" because streaming a null char pointer is undefined; the
  // lookup must return nullptr for them rather than match anything.
  for (const Case& c : cases)
    EXPECT_EQ(FindEmbeddedResource(c.type, c.name), nullptr)
      << (c.type ? c.type : "null") << " / " << (c.name ? c.name : "null");
}

} // namespace
