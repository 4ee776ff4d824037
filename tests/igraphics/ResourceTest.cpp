/*
 * Checks how resources are found and shared. Images are searched by scale among files or embedded
 * entries, the image scale comes from the draw scale, frame sizes come from pixel sizes, and the
 * first missing name is remembered. Embedded resources replace the folders entirely, bundle and
 * shared data paths come from the executable's location and XDG_DATA_HOME or HOME, MakeGraphics is
 * configured from the plug-in, and decoded images are cached across contexts. ScopedEnv restores
 * the environment after the tests that change it, and the image search runs as parameterised
 * cases, each once over files and once over embedded entries.
 */
#include "GraphicsFixture.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "IBitmapControl.h"
#include "IGraphicsLinux.h"
#include "IPlugAPIBase.h"
#include "ITextControl.h"
#include "ResourcePaths.h"

using namespace iplug::igraphics;
namespace fs = std::filesystem;

namespace
{

const IColor kRed(255, 255, 0, 0);
const IColor kGreen(255, 0, 255, 0);

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value) : mName(name)
  {
    // The old value is copied into a string, because a later setenv may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name))
      mOld = old;
    // Kept separately from mOld so that a variable that was set but empty is told apart from one
    // that was not set at all.
    mHadOld = std::getenv(name) != nullptr;
    // A null value unsets the variable for the object's lifetime.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (mHadOld)
      setenv(mName.c_str(), mOld.c_str(), 1);
    else
      unsetenv(mName.c_str());
  }

private:
  std::string mName;
  std::string mOld;
  bool mHadOld = false;
};

struct SearchCase
{
  std::vector<int> scalesPresent; // scale 1 is the plain name
  int targetScale;
  int expectedScale; // 0: not found
};

// gtest calls this to print a case in the names and failure messages of the parameterised tests.
void PrintTo(const SearchCase& c, std::ostream* os)
{
  *os << "scales present {";
  for (int scale : c.scalesPresent)
    *os << " " << scale;
  *os << " }, wanted " << c.targetScale;
}

// Each case is searched among files and among embedded resources.
class ImageSearch : public GraphicsTest,
                    public testing::WithParamInterface<std::tuple<SearchCase, bool>>
{
};

std::string Upper(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

TEST_P(ImageSearch, TriesTheNeededScaleThenThreeThenDownward)
{
  const auto& [c, embedded] = GetParam();
  if (embedded)
    G().SetEmbeddedResources(&FindTestResource);
  for (int scale : c.scalesPresent)
  {
    const std::string name = scale == 1 ? "Knob.png" : "Knob@" + std::to_string(scale) + "x.png";
    if (embedded)
      EmbedTestResource("PNG", Upper(name), PNGBytes(4 * scale, 4 * scale, {kRed}));
    else
      WritePNG(mFolder.File(name), 4 * scale, 4 * scale, {kRed});
  }
  std::string path;
  int found = 0;
  // found receives the scale of the image that was picked, and path its location.
  const bool ok = G().SearchImageResource("Knob.png", c.targetScale, path, found);
  EXPECT_EQ(ok, c.expectedScale != 0);
  if (ok)
  {
    EXPECT_EQ(found, c.expectedScale);
    EXPECT_EQ(fs::path(path).filename(),
              c.expectedScale == 1 ? "Knob.png" : "Knob@" + std::to_string(c.expectedScale) + "x.png");
  }
}

// Nine cases, each run with files and with embedded entries. Wanting 2 from {1, 3} picks 3,
// wanting 1 from {2, 3} picks 3, wanting 1 from {2} falls down to 2, wanting 4 from {1, 2, 3}
// picks 3, and no files at all give 0.
INSTANTIATE_TEST_SUITE_P(Scales, ImageSearch,
                         testing::Combine(
                           testing::Values(SearchCase{{1, 2, 3}, 2, 2}, SearchCase{{1, 3}, 2, 3},
                                           SearchCase{{1}, 2, 1}, SearchCase{{1, 2, 3}, 1, 1},
                                           SearchCase{{2, 3}, 1, 3}, SearchCase{{2}, 1, 2},
                                           SearchCase{{1, 2}, 3, 2}, SearchCase{{1, 2, 3}, 4, 3},
                                           SearchCase{{}, 1, 0}),
                           testing::Bool()));

TEST_F(GraphicsTest, ImageScaleIsTheDrawScaleRoundedUpSoDoubleImagesServeOneAndAHalf)
{
  WritePNG(mFolder.File("Knob.png"), 10, 10, {kRed});
  WritePNG(mFolder.File("Knob@2x.png"), 20, 20, {kGreen});
  struct Case
  {
    float drawScale;
    int imageScale;
  };
  // The image scale is the draw scale rounded up: 1.5 gives 2, 0.67 gives 1. The last case checks
  // that returning to 1 brings back scale 1.
  for (const Case& c : {Case{1.f, 1}, Case{1.5f, 2}, Case{0.67f, 1}, Case{1.f, 1}})
  {
    G().Resize(kWidth, kHeight, c.drawScale);
    EXPECT_EQ(G().GetImageScale(), c.imageScale) << c.drawScale;
    const IBitmap bitmap = G().LoadBitmap("Knob.png");
    EXPECT_EQ(bitmap.GetScale(), c.imageScale) << c.drawScale;
    // The width stays 10 in layout units at both scales, since the 20 pixels of the double image
    // are divided by 2.
    EXPECT_EQ(bitmap.W(), 10) << c.drawScale;
  }
}

TEST_F(GraphicsTest, ControlsFindTheirBitmapsAgainWhenTheImageScaleChanges)
{
  WritePNG(mFolder.File("Knob.png"), 10, 10, {kRed});
  WritePNG(mFolder.File("Knob@2x.png"), 20, 20, {kGreen});
  auto* pControl = static_cast<IBitmapControl*>(
    G().AttachControl(new IBitmapControl(0.f, 0.f, G().LoadBitmap("Knob.png"))));
  // Going to 1.5 raises the image scale to 2, and the attached control's bitmap is loaded again as
  // the green double image.
  G().Resize(kWidth, kHeight, 1.5f);
  EXPECT_EQ(pControl->GetBitmap().GetScale(), 2);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(7, 7), kGreen));
  G().Resize(kWidth, kHeight, 1.f);
  EXPECT_EQ(pControl->GetBitmap().GetScale(), 1);
}

TEST_F(GraphicsTest, FrameSizesComeFromPixelSizesDividedByTheScaleFound)
{
  struct Case
  {
    const char* file;
    int pixelW, pixelH, frames;
    bool horizontal;
    int w, h, fw, fh;
  };
  // Sizes are the pixel size divided by the scale found, cut to whole units: 115 / 2 gives 57,
  // 16000 / 2 / 100 frames gives 80, and the 59 pixels per frame of the button give 29. A
  // horizontal strip divides the width instead: 30 / 3 frames gives 10.
  const Case cases[] = {
    {"BypassBtn@2x.png", 59, 118, 2, false, 29, 59, 29, 29},
    {"Knob@2x.png", 115, 16000, 100, false, 57, 8000, 57, 80},
    {"Strip.png", 30, 7, 3, true, 30, 7, 10, 7},
    {"Odd.png", 7, 10, 3, false, 7, 10, 7, 3},
  };
  for (const Case& c : cases)
  {
    WritePNG(mFolder.File(c.file), c.pixelW, c.pixelH, {kRed});
    const std::string name = fs::path(c.file).filename().string();
    const std::string plain = name.find("@2x") != std::string::npos
                                ? name.substr(0, name.find('@')) + ".png"
                                : name;
    const IBitmap bitmap = G().LoadBitmap(plain.c_str(), c.frames, c.horizontal, 2);
    ASSERT_TRUE(bitmap.IsValid()) << c.file;
    EXPECT_EQ(bitmap.N(), c.frames) << c.file;
    EXPECT_EQ(bitmap.W(), c.w) << c.file;
    EXPECT_EQ(bitmap.H(), c.h) << c.file;
    EXPECT_EQ(bitmap.FW(), c.fw) << c.file;
    EXPECT_EQ(bitmap.FH(), c.fh) << c.file;
    EXPECT_EQ(bitmap.GetResourceName(), plain) << c.file;
  }
}

TEST_F(GraphicsTest, EachFrameStartsAtItsOwnFirstPixelRowAtDoubleScale)
{
  // 59 pixels per frame: 29.5 layout units, which the frame size cuts to 29.
  WritePNG(mFolder.File("Btn@2x.png"), 59, 118, {kRed, kGreen});
  // This test attaches its own headless backend, constructed with 2.
  G().AttachBackend(std::make_unique<HeadlessBackend>(2.f));
  G().AttachControl(new IBitmapControl(0.f, 0.f, G().LoadBitmap("Btn.png", 2), kSwitch));
  // Value 1 selects the second, green frame.
  G().SetControlValueFromDelegate(kSwitch, 1.0);
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(30, 0), kGreen));
  // At 2 pixels per unit the frame is 58 pixels tall, so rows 0 and 57 are its first and last. If
  // the second frame were read from pixel row 58 rather than its own first row, 59, row 0 would
  // show the last red row.
  EXPECT_TRUE(Near(Pixel(30, 57), kGreen));
}

TEST_F(GraphicsTest, MissingOrUnreadableResourcesGiveEmptyResultsAndTheFirstNameIsKept)
{
  const IBitmap missing = G().LoadBitmap("Nope.png", 3);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.W(), 0);
  EXPECT_EQ(missing.H(), 0);
  EXPECT_EQ(missing.N(), 0);
  EXPECT_EQ(missing.FW(), 0);
  EXPECT_EQ(missing.FH(), 0);
  // Every size of a missing bitmap is zero, and the name that failed is recorded.
  EXPECT_STREQ(G().GetMissingResource(), "Nope.png");

  std::ofstream(mFolder.File("Bad.png")) << "not a picture";
  std::ofstream(mFolder.File("Bad.ttf")) << "not a font";
  EXPECT_FALSE(G().LoadBitmap("Bad.png").IsValid());
  EXPECT_FALSE(G().LoadFont("Bad", "Bad.ttf"));
  EXPECT_FALSE(G().LoadFont("Gone", "Gone.ttf"));
  // The later failures, unreadable files and an absent font among them, leave the first recorded
  // name in place.
  EXPECT_STREQ(G().GetMissingResource(), "Nope.png");

  // Drawing an empty bitmap draws nothing and breaks nothing.
  G().AttachControl(new IBitmapControl(0.f, 0.f, missing));
  // A control with an empty bitmap still counts as dirty and is drawn without failing.
  EXPECT_TRUE(G().DrawDirty());
}

TEST_F(GraphicsTest, AFontFoundByNameRegistersWithoutAMissingResource)
{
  fs::copy_file(FontPath(), mFolder.File("Test.ttf"));
  EXPECT_TRUE(G().LoadFont("Test", "Test.ttf"));
  // When every resource is found, the missing name stays empty.
  EXPECT_STREQ(G().GetMissingResource(), "");
}

// A context given its module's resources finds images and fonts there only; an image of the
// same name and scale in a file stays a different image.
TEST_F(GraphicsTest, EmbeddedResourcesReplaceTheFoldersAndAreNeverTakenForFiles)
{
  WritePNG(mFolder.File("Knob.png"), 4, 4, {kRed});
  WritePNG(mFolder.File("Beside.png"), 4, 4, {kRed});
  fs::copy_file(FontPath(), mFolder.File("Test.ttf"));
  EmbedTestResource("PNG", "KNOB.PNG", PNGBytes(4, 4, {kGreen}));
  // Loaded before the embedded lookup is registered, so this image comes from the folder.
  const IBitmap file = G().LoadBitmap("Knob.png");

  G().SetEmbeddedResources(&FindTestResource);
  const IBitmap embedded = G().LoadBitmap("Knob.png");
  ASSERT_TRUE(file.IsValid());
  ASSERT_TRUE(embedded.IsValid());
  EXPECT_EQ(file.GetAPIBitmap()->GetEmbeddedResource(), nullptr);
  EXPECT_EQ(embedded.GetAPIBitmap()->GetEmbeddedResource(), FindTestResource("PNG", "KNOB.PNG"));
  // Same name, same scale, but two separately decoded images, one from the file and one embedded.
  EXPECT_EQ(APIBitmap::NLoaded(), 2);
  G().AttachControl(new IBitmapControl(0.f, 0.f, file));
  G().AttachControl(new IBitmapControl(10.f, 0.f, embedded));
  G().DrawDirty();
  EXPECT_TRUE(Near(Pixel(2, 2), kRed));
  EXPECT_TRUE(Near(Pixel(12, 2), kGreen));

  // With embedded resources registered, files in the folder are no longer looked at, so these
  // loads fail and Beside.png becomes the first missing name.
  EXPECT_FALSE(G().LoadBitmap("Beside.png").IsValid());
  EXPECT_FALSE(G().LoadFont("Test", "Test.ttf"));
  EXPECT_STREQ(G().GetMissingResource(), "Beside.png");
}

TEST_F(GraphicsTest, AnEmbeddedFontDrawsLikeTheSameFontFromItsFile)
{
  fs::copy_file(FontPath(), mFolder.File("Test.ttf"));
  ASSERT_TRUE(G().LoadFont("FromFile", "Test.ttf"));
  // The font's bytes are embedded under type TTF, and "Test.ttf" matches "TEST.TTF" because case
  // is ignored.
  EmbedTestResource("TTF", "TEST.TTF", ReadBytes(FontPath()));
  G().SetEmbeddedResources(&FindTestResource);
  ASSERT_TRUE(G().LoadFont("Embedded", "Test.ttf"));

  const IText fromFile(20.f, COLOR_WHITE, "FromFile", EAlign::Near, EVAlign::Top);
  const IText embedded(20.f, COLOR_WHITE, "Embedded", EAlign::Near, EVAlign::Top);
  IRECT fileBounds, embeddedBounds;
  const float width = G().MeasureText(fromFile, "Hg 10.0", &fileBounds);
  EXPECT_GT(width, 0.f);
  // Exact equality: both faces come from the same bytes, so their metrics are the same.
  EXPECT_EQ(G().MeasureText(embedded, "Hg 10.0", &embeddedBounds), width);
  EXPECT_EQ(embeddedBounds, fileBounds);

  // On a black background, only the text's own pixels have a red channel above 128.
  AttachPlainBackground(COLOR_BLACK);
  G().AttachControl(new ITextControl(IRECT(0, 0, 100, 40), "Hg 10.0", fromFile, COLOR_BLACK));
  G().AttachControl(new ITextControl(IRECT(0, 40, 100, 80), "Hg 10.0", embedded, COLOR_BLACK));
  G().DrawDirty();
  int lit = 0;
  for (int y = 0; y < 40; ++y)
  {
    for (int x = 0; x < 100; ++x)
    {
      // Each pixel of the lower half, drawn with the embedded face, must equal its counterpart in
      // the upper half.
      ASSERT_EQ(Pixel(x, y + 40), Pixel(x, y)) << x << ", " << y;
      lit += Pixel(x, y).R > 128;
    }
  }
  // More than 50 lit pixels show that text was really drawn, so the equality above is not just two
  // empty halves.
  EXPECT_GT(lit, 50);
}

TEST_F(GraphicsTest, EmbeddedResourcesThatAreNoImageOrFontAreMissing)
{
  G().SetEmbeddedResources(&FindTestResource);
  EmbedTestResource("PNG", "TEXT.PNG", {'n', 'o', 't'});
  EmbedTestResource("PNG", "EMPTY.PNG", {});
  EmbedTestResource("TTF", "TEXT.TTF", {'n', 'o', 't'});
  EmbedTestResource("TTF", "EMPTY.TTF", {});
  // An image registered under the font type and a font registered under the image type, so a name
  // alone is not enough.
  EmbedTestResource("TTF", "KNOB.PNG", PNGBytes(4, 4, {kRed}));
  EmbedTestResource("PNG", "FONT.TTF", ReadBytes(FontPath()));

  for (const char* image : {"Text.png", "Empty.png", "Knob.png", "Font.ttf"})
    EXPECT_FALSE(G().LoadBitmap(image).IsValid()) << image;
  for (const char* font : {"Text.ttf", "Empty.ttf", "Knob.png", "Font.ttf"})
    EXPECT_FALSE(G().LoadFont("Test", font)) << font;
  // The first of all these failures, Text.png, is the name kept.
  EXPECT_STREQ(G().GetMissingResource(), "Text.png");
}

TEST(ResourcePaths, BundleResourcesLieBesideTheModulesFolder)
{
  const fs::path module = fs::canonical("/proc/self/exe");
  // The bundle's Resources folder is a sibling of the folder holding the executable: an executable
  // in X/bin gives X/Resources.
  EXPECT_EQ(fs::weakly_canonical(iplug::GetResourcePathFromBundle()),
            module.parent_path().parent_path() / "Resources");
}

TEST(ResourcePaths, SharedLocationsFollowXdgDataHomeOrTheHomeFolder)
{
  {
    ScopedEnv dataHome("XDG_DATA_HOME", "/data/home");
    // With XDG_DATA_HOME set, that folder comes first, followed by the two system share folders in
    // this order.
    EXPECT_EQ(iplug::GetResourcePathsFromSharedLocation("Veltoran"),
              (std::vector<std::string>{"/data/home/Veltoran", "/usr/local/share/Veltoran",
                                        "/usr/share/Veltoran"}));
  }
  {
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    // With XDG_DATA_HOME unset, the first path falls back to .local/share under HOME.
    EXPECT_EQ(iplug::GetResourcePathsFromSharedLocation("Veltoran").front(),
              "/home/someone/.local/share/Veltoran");
  }
  // An empty product name gives no shared paths at all.
  EXPECT_TRUE(iplug::GetResourcePathsFromSharedLocation("").empty());
}

namespace
{

// A plug-in as MakeGraphics sees it: the configuration's product name and bundle identifier.
class ConfiguredPlugin : public iplug::IPlugAPIBase
{
public:
  // Of this configuration, these tests check only the product name and the bundle identifier,
  // which is passed last.
  explicit ConfiguredPlugin(const char* bundleID)
    : IPlugAPIBase(iplug::Config(1, 0, "2-2", "Tester", "Tester Product", "Maker", 0x10000, 1, 2,
                                 0, false, false, false, false, 0, true, 468, 339, 234, 936, 169,
                                 678, false, bundleID))
  {
  }
};

} // namespace

TEST(ResourcePaths, MadeGraphicsSearchTheBundleThenTheSharedLocationUnderTheProductName)
{
  TempFolder dataHome;
  ScopedEnv env("XDG_DATA_HOME", dataHome.Path().c_str());
  // The product's folder is created under the temporary data home, so it has a place among the
  // search paths.
  fs::create_directory(dataHome.File("Tester Product"));
  WritePNG(dataHome.File("Tester Product/Shared.png"), 6, 4, {kRed});

  ConfiguredPlugin plug("com.maker.vst3.tester");
  std::unique_ptr<IGraphics> pGraphics(MakeGraphics(plug, 468, 339, 60, 1.f));
  ASSERT_NE(dynamic_cast<IGraphicsLinux*>(pGraphics.get()), nullptr);
  EXPECT_EQ(pGraphics->Width(), 468);
  EXPECT_EQ(pGraphics->Height(), 339);
  EXPECT_EQ(pGraphics->FPS(), 60);
  EXPECT_STREQ(pGraphics->GetBundleID(), "com.maker.vst3.tester");
  const std::vector<std::string> paths = pGraphics->GetResourcePaths();
  // Four paths: the bundle's folder, then the shared locations with the data home first.
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[0], iplug::GetResourcePathFromBundle());
  EXPECT_EQ(paths[1], dataHome.File("Tester Product"));

  const IBitmap bitmap = pGraphics->LoadBitmap("Shared.png");
  ASSERT_TRUE(bitmap.IsValid());
  // The bundle has no such image, so it is found in the shared location under the product name.
  EXPECT_EQ(bitmap.GetAPIBitmap()->GetPath(), dataHome.File("Tester Product/Shared.png"));
}

// A plug-in without a bundle (the AAX build), or a delegate that is no plug-in, gets neither a
// bundle identifier nor the shared locations.
TEST(ResourcePaths, MadeGraphicsWithoutABundleSearchOnlyNextToTheModule)
{
  // An empty bundle identifier counts as having no bundle.
  ConfiguredPlugin plug("");
  TestDelegate delegate;
  for (iplug::igraphics::IGEditorDelegate* pDelegate :
       {static_cast<iplug::igraphics::IGEditorDelegate*>(&plug),
        static_cast<iplug::igraphics::IGEditorDelegate*>(&delegate)})
  {
    // MakeGraphics is called here with a delegate that is not a plug-in.
    std::unique_ptr<IGraphics> pGraphics(MakeGraphics(*pDelegate, 468, 339, 60, 1.f));
    EXPECT_STREQ(pGraphics->GetBundleID(), "");
    EXPECT_EQ(pGraphics->GetResourcePaths(),
              std::vector<std::string>{iplug::GetResourcePathFromBundle()});
  }
}

TEST(ImageCache, ContextsShareDecodedImagesUntilTheLastOneCloses)
{
  TempFolder folder;
  WritePNG(folder.File("Knob.png"), 8, 8, {kRed});
  WritePNG(folder.File("Knob@2x.png"), 16, 16, {kRed});
  // The image count is global, so this test needs every earlier image to have been released.
  ASSERT_EQ(APIBitmap::NLoaded(), 0);

  TestDelegate first, second;
  for (TestDelegate* pDelegate : {&first, &second})
  {
    pDelegate->MakeGraphicsIn(folder.Path(), 50, 50);
    pDelegate->mLayoutFunc = [](IGraphics* pGraphics) {
      pGraphics->AttachControl(new IBitmapControl(0.f, 0.f, pGraphics->LoadBitmap("Knob.png")));
    };
    pDelegate->OpenWindow(nullptr);
  }
  auto image = [](TestDelegate& d) {
    return static_cast<IBitmapControl*>(d.GetUI()->GetControl(0))->GetBitmap().GetAPIBitmap();
  };
  // Both contexts hold the same decoded image object, and it is decoded only once.
  EXPECT_EQ(image(first), image(second));
  EXPECT_EQ(APIBitmap::NLoaded(), 1);

  // Another scale is another image.
  second.GetUI()->Resize(50, 50, 1.5f);
  // At 1.5 the second context switches to the double image, so two images are now decoded.
  EXPECT_NE(image(first), image(second));
  EXPECT_EQ(APIBitmap::NLoaded(), 2);

  first.CloseWindow();
  // Closing the first context releases the plain image, which no open context still uses, and
  // closing the second releases the double one.
  EXPECT_EQ(APIBitmap::NLoaded(), 1);
  second.CloseWindow();
  EXPECT_EQ(APIBitmap::NLoaded(), 0);
}
