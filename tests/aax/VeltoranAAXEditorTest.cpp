// The editor as the AAX build opens it, with no file of its own on disk: every image is found
// at double resolution among the library's embedded resources and the font among them too, the
// layout is the VST3 build's, and the picture is the VST3 build's within a small tolerance.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EmbeddedResource.h"
#include "HeadlessBackend.h"
#include "IBSliderControl.h"
#include "IBitmapBase.h"
#include "IGraphics.h"
#include "IPlugAAX.h"
#include "IPlug_include_in_plug_src.h"
#include "TempFolder.h"
#include "Veltoran.h"

using namespace iplug::igraphics;

namespace {

// Where a context of the instance looks for the images and the font.
enum class Resources {
  kModule,       // the AAX build's own: the module's embedded resources
  kBundleFiles,  // the VST3 bundle's files, as the VST3 build finds them
};

// A Veltoran instance of the AAX build whose editor opens headless on this thread. Its resource
// folders point at an empty folder, so that nothing can come from a file.
class AAXEditor {
 public:
  explicit AAXEditor(Resources resources = Resources::kModule)
      : mPlug(dynamic_cast<Veltoran*>(iplug::MakePlug(iplug::InstanceInfo{}))) {
    auto makeGraphics = mPlug->mMakeGraphicsFunc;
    mPlug->mMakeGraphicsFunc = [this, makeGraphics, resources]() {
      IGraphics* pGraphics = makeGraphics();
      mMadeWith = pGraphics->GetEmbeddedResources();
      pGraphics->SetResourcePaths({mEmptyFolder.Path()});
      if (resources == Resources::kBundleFiles) {
        pGraphics->SetEmbeddedResources(nullptr);
        pGraphics->SetResourcePaths({VELTORAN_BUNDLE_RESOURCES});
      }
      return pGraphics;
    };
    mPlug->OnParamReset(iplug::kReset);
  }
  ~AAXEditor() {
    mPlug->CloseWindow();
    EXPECT_EQ(static_cast<iplug::IPlugAAX*>(mPlug)->Release(), 0u);
  }
  AAXEditor(const AAXEditor&) = delete;
  AAXEditor& operator=(const AAXEditor&) = delete;

  bool Open() {
    mPlug->OpenWindow(nullptr);
    return mPlug->GetUI() != nullptr;
  }
  void Close() { mPlug->CloseWindow(); }
  IGraphics& G() { return *mPlug->GetUI(); }
  // The lookup that MakeGraphics gave the last context.
  iplug::EmbeddedResourceLookup MadeWith() const { return mMadeWith; }

  // Draws the editor on a screen of the scale as a fresh instance shows it (after its first
  // idle tick) into a PNG file.
  void DrawTo(const std::string& path, float screenScale) {
    auto backend = std::make_unique<HeadlessBackend>(screenScale);
    HeadlessBackend& screen = *backend;
    G().AttachBackend(std::move(backend));
    mPlug->OnTimer();
    G().DrawDirty();
    ASSERT_TRUE(screen.WritePNG(path));
  }

 private:
  TempFolder mEmptyFolder;
  Veltoran* mPlug;
  iplug::EmbeddedResourceLookup mMadeWith = nullptr;
};

// Every image that a control of the editor draws.
std::vector<const IBitmap*> ControlBitmaps(IGraphics& g) {
  std::vector<const IBitmap*> bitmaps;
  for (int i = 0; i < g.NControls(); ++i) {
    if (const auto* pBitmapControl = dynamic_cast<const IBitmapBase*>(g.GetControl(i))) {
      bitmaps.push_back(&pBitmapControl->GetBitmap());
    }
    if (const auto* pSlider = dynamic_cast<const IBSliderControl*>(g.GetControl(i))) {
      bitmaps.push_back(&pSlider->GetTrackBitmap());
    }
  }
  return bitmaps;
}

void ExpectEveryImageEmbeddedAtScaleTwo(IGraphics& g) {
  const std::vector<const IBitmap*> bitmaps = ControlBitmaps(g);
  // The background, 6 knobs, 4 sliders with their tracks, 6 switches and the mask.
  EXPECT_EQ(bitmaps.size(), 22u);
  for (const IBitmap* pBitmap : bitmaps) {
    SCOPED_TRACE(pBitmap->GetResourceName());
    ASSERT_TRUE(pBitmap->IsValid());
    EXPECT_EQ(pBitmap->GetScale(), 2);
    const iplug::EmbeddedResource* pResource = pBitmap->GetAPIBitmap()->GetEmbeddedResource();
    ASSERT_NE(pResource, nullptr);
    const std::string name = pBitmap->GetResourceName();
    std::string expected = name.substr(0, name.find('.')) + "@2x.png";
    std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
    EXPECT_STREQ(pResource->name, expected.c_str());
  }
}

}  // namespace

TEST(AAXEditor, MakeGraphicsGivesTheContextTheModulesResources) {
  AAXEditor editor;
  ASSERT_TRUE(editor.Open());
  EXPECT_EQ(editor.MadeWith(), &iplug::FindEmbeddedResource);
}

// At draw scale 1 and 0.67 the editor wants images at scale 1, at 1.5 at scale 2: the module
// carries scale 2 only, which serves them all, whether the layout runs at that scale (each
// opening starts at the scale the last one ended with) or the controls find their images again
// when the scale changes.
TEST(AAXEditor, OpensWithoutFilesAndFindsEveryImageAtScaleTwoAndTheFont) {
  AAXEditor editor;
  for (const float scale : {0.67f, 1.5f, 1.f}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(editor.Open());
    EXPECT_STREQ(editor.G().GetMissingResource(), "");
    EXPECT_GT(editor.G().MeasureText(IText(17.f, COLOR_WHITE, "Poppins-Medium"), "-INF"), 0.f);
    ExpectEveryImageEmbeddedAtScaleTwo(editor.G());
    editor.G().Resize(468, 339, scale);
    ExpectEveryImageEmbeddedAtScaleTwo(editor.G());
    editor.Close();
  }
}

// The bundle's single-resolution files and the module's double-resolution images give the same
// frames in layout units, and so the same control rectangles.
TEST(AAXEditor, FrameSizesAndRectanglesAreTheVST3Builds) {
  AAXEditor aax;
  AAXEditor vst3(Resources::kBundleFiles);
  ASSERT_TRUE(aax.Open());
  ASSERT_TRUE(vst3.Open());
  ASSERT_EQ(aax.G().NControls(), vst3.G().NControls());
  for (int i = 0; i < aax.G().NControls(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(aax.G().GetControl(i)->GetRECT(), vst3.G().GetControl(i)->GetRECT());
  }
  const std::vector<const IBitmap*> aaxBitmaps = ControlBitmaps(aax.G());
  const std::vector<const IBitmap*> vst3Bitmaps = ControlBitmaps(vst3.G());
  ASSERT_EQ(aaxBitmaps.size(), vst3Bitmaps.size());
  for (size_t i = 0; i < aaxBitmaps.size(); ++i) {
    SCOPED_TRACE(aaxBitmaps[i]->GetResourceName());
    EXPECT_EQ(vst3Bitmaps[i]->GetScale(), 1);
    EXPECT_EQ(aaxBitmaps[i]->FW(), vst3Bitmaps[i]->FW());
    EXPECT_EQ(aaxBitmaps[i]->FH(), vst3Bitmaps[i]->FH());
    EXPECT_EQ(aaxBitmaps[i]->N(), vst3Bitmaps[i]->N());
  }
}

namespace {

// The picture in a PNG file as cairo decodes it: premultiplied ARGB, one word a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

Picture ReadPicture(const std::string& path) {
  Picture picture;
  cairo_surface_t* pSurface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(pSurface);
    picture.width = cairo_image_surface_get_width(pSurface);
    picture.height = cairo_image_surface_get_height(pSurface);
    const int stride = cairo_image_surface_get_stride(pSurface);
    const unsigned char* data = cairo_image_surface_get_data(pSurface);
    for (int y = 0; y < picture.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
  }
  cairo_surface_destroy(pSurface);
  return picture;
}

// The largest difference of one channel of two pixels.
int Difference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  }
  return largest;
}

struct PictureCase {
  float scale;
  double meanDifference;  // the largest mean of the pixels' differences, of 255
  double shareDifferent;  // the largest share of pixels that differ by more than a quarter
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class AAXEditorPicture : public testing::TestWithParam<PictureCase> {};

}  // namespace

// Drawn on screens of three scales. Up to scale 1 the VST3 build draws from single-resolution
// files, drawn at that resolution, where the AAX build shrinks its double-resolution images:
// edges and the small texts of the background differ by a little (about 1 of 255 on average,
// less than half a percent of the pixels by more than a quarter). At 1.5 both draw the same
// double-resolution images.
TEST_P(AAXEditorPicture, LooksLikeTheVST3Builds) {
  const PictureCase& c = GetParam();
  const TempFolder folder;
  const std::string vst3Path = folder.File("vst3.png");
  const std::string aaxPath = folder.File("aax.png");
  const std::string command = std::string(VELTORAN_SNAPSHOT_PATH) + " " + vst3Path +
                              " --scale " + std::to_string(c.scale);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  AAXEditor editor;
  ASSERT_TRUE(editor.Open());
  editor.DrawTo(aaxPath, c.scale);

  const Picture vst3 = ReadPicture(vst3Path);
  const Picture aax = ReadPicture(aaxPath);
  ASSERT_GT(vst3.width, 0);
  ASSERT_EQ(aax.width, vst3.width);
  ASSERT_EQ(aax.height, vst3.height);
  double sum = 0.0;
  int different = 0;
  for (size_t i = 0; i < aax.pixels.size(); ++i) {
    const int difference = Difference(aax.pixels[i], vst3.pixels[i]);
    sum += difference;
    different += difference > 64;
  }
  EXPECT_LE(sum / aax.pixels.size(), c.meanDifference);
  EXPECT_LE(double(different) / aax.pixels.size(), c.shareDifferent);
}

INSTANTIATE_TEST_SUITE_P(Scales, AAXEditorPicture,
                         testing::Values(PictureCase{1.f, 1.5, 0.01},
                                         PictureCase{0.67f, 1.5, 0.01},
                                         PictureCase{1.5f, 0.0, 0.0}));
