// Composes the editor from the generated images, the way the layout
// places them, with stand-ins for the texts that the controls write themselves, so that the
// design can be judged as a whole:
//   EditorPreview.png          split band: every control live
//   EditorPreviewWideband.png  wideband: the mask over the high band
//   EditorPreview@2x.png       split band at double resolution
//
//   veltoran_editor_preview IMAGE_DIR FONT.ttf OUT_DIR

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <map>
#include <string>

#include "Cairo.h"
#include "Drawing.h"
#include "ImageTable.h"
#include "Layout.h"

namespace
{

using namespace resgen;

// Colours the framework's controls use for their own drawing.
constexpr design::Colour kWhite{1, 1, 1, 1};
constexpr design::Colour kBlack{0, 0, 0, 1};
constexpr design::Colour kGray{0.5, 0.5, 0.5, 1};

class Preview
{
public:
  Preview(const std::string& imageDir, const FontFace& font, int scale)
  : mImageDir(imageDir)
  , mFont(font)
  , mScale(scale)
  , mSurface(MakeImageSurface(static_cast<int>(layout::kEditor.Width()) * scale,
                              static_cast<int>(layout::kEditor.Height()) * scale))
  , mCr(MakeContext(mSurface.get()))
  {
    cairo_scale(mCr.get(), scale, scale);
  }

  void Compose(bool splitBand)
  {
    DrawFrame("Background.png", 0, 0, 0);
    for (const ControlPlacement& control : Controls())
      DrawControl(control, splitBand);
    if (!splitBand)
      DrawFrame("Mask.png", 0, layout::kMask.left, layout::kMask.top);
    DrawCornerResizer();
  }

  void Write(const std::string& path) { WritePng(mSurface.get(), path); }

private:
  cairo_surface_t* Image(const std::string& file)
  {
    auto found = mImages.find(file);
    if (found == mImages.end())
      found = mImages.emplace(file, LoadPng(mImageDir + "/" + file)).first;
    return found->second.get();
  }

  // One frame (0-based) of an image with its top-left corner at (x, y), from the image
  // of the preview's scale.
  void DrawFrame(const std::string& file, int frame, double x, double y)
  {
    const ImageSpec& spec = FindImage(file);
    const PixelSize size = FrameSize(spec, mScale);
    cairo_surface_t* image = Image(ScaledFileName(file, mScale));
    const int pitch = cairo_image_surface_get_height(image) / spec.frames;
    cairo_t* cr = mCr.get();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, size.width, size.height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0 / mScale, 1.0 / mScale);
    cairo_set_source_surface(cr, image, 0, -frame * pitch);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  // The frame that a knob shows for a value: the nearest of its frames.
  static int KnobFrame(const std::string& file, double value)
  {
    return static_cast<int>((FindImage(file).frames - 1) * value + 0.5);
  }

  // The white value label along a knob's or slider's bottom edge, clipped as the framework
  // clips a control's drawing.
  void DrawValueLabel(const Rect& rect, const std::string& text)
  {
    cairo_t* cr = mCr.get();
    cairo_save(cr);
    const Rect clip = rect.Grown(0.75);
    cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr);
    cairo_set_font_face(cr, mFont.Get());
    cairo_set_font_size(cr, 17);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    SetColour(cr, kWhite);
    cairo_move_to(cr, rect.CentreX() - extents.x_advance / 2, rect.bottom + 4 - font.descent);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
  }

  // The framework's radio buttons: a square per option, white when chosen, and the option
  // text in black beside it.
  void DrawSelector(const Rect& rect, std::initializer_list<const char*> options, bool across,
                    double buttonSize, int chosen)
  {
    cairo_t* cr = mCr.get();
    const double count = static_cast<double>(options.size());
    int index = 0;
    for (const char* option : options)
    {
      const Rect cell = across ? Rect{rect.left + index * rect.Width() / count, rect.top,
                                      rect.left + (index + 1) * rect.Width() / count, rect.bottom}
                               : Rect{rect.left, rect.top + index * rect.Height() / count,
                                      rect.right, rect.top + (index + 1) * rect.Height() / count};
      const double side = std::min(buttonSize, cell.Height()) - 4;
      cairo_rectangle(cr, cell.left + 2, cell.CentreY() - side / 2, side, side);
      SetColour(cr, index == chosen ? kWhite : kGray);
      cairo_fill(cr);
      DrawText(cr, mFont, {option, across ? 13.0 : 10.0, cell.left + side + 5, cell.CentreY(),
                           Align::Left},
               kBlack);
      ++index;
    }
  }

  void DrawControl(const ControlPlacement& control, bool splitBand)
  {
    static const std::map<std::string, std::string> kValueTexts = {
      {"Freq", "1000 Hz"},   {"IOTrim", "0.0 dB"},   {"AheadHigh", "-7.5 mS"},
      {"AheadLow", "-25.0 mS"}, {"LowTrim", "-1.5 dB"}, {"HighTrim", "0.0 dB"},
      {"Dry", "-INF dB"},    {"Wet", "0.0 dB"},
    };
    static const std::map<std::string, double> kValues = {
      {"Freq", 0.5},      {"IOTrim", 0.5}, {"AheadHigh", 0.5}, {"AheadLow", 0.5},
      {"LowTrim", 0.25},  {"HighTrim", 0.5}, {"Dry", 0},       {"Wet", 1},
    };
    // Each pair of switches shows both states; split band and bypass follow the picture.
    const std::map<std::string, bool> switchesOn = {
      {"SplitBand", splitBand}, {"Bypass", !splitBand}, {"Solo-L", false},
      {"Solo-H", true},         {"Pol-L", true},        {"Pol-H", false},
    };
    const Rect& rect = control.rect;
    const std::string name = control.name;
    switch (control.kind)
    {
    case ControlKind::Knob:
      DrawFrame(control.image, KnobFrame(control.image, kValues.at(name)), rect.left, rect.top);
      DrawValueLabel(rect, kValueTexts.at(name));
      break;
    case ControlKind::Slider:
    {
      const double travel = rect.Width() - layout::kSliderHandleSize;
      DrawFrame(control.image, 0, rect.left, rect.top);
      DrawFrame("Slider.png", 0, rect.left + kValues.at(name) * travel, rect.top);
      DrawValueLabel(rect, kValueTexts.at(name));
      break;
    }
    case ControlKind::Switch:
      DrawFrame(control.image, switchesOn.at(name) ? 1 : 0, rect.left, rect.top);
      break;
    case ControlKind::Readout:
      DrawText(mCr.get(), mFont, {"(8.4Ft / 2.6M)", 15, rect.CentreX(), rect.CentreY(),
                                  Align::Centre},
               kWhite);
      break;
    case ControlKind::Selector:
      if (name == "Mode")
        DrawSelector(rect, {"Norm", "Mid", "Side", "Left", "Right"}, true, 20, 0);
      else
        DrawSelector(rect, {"15mS", "50mS"}, false, 12, 1);
      break;
    }
  }

  void DrawCornerResizer()
  {
    const Rect& corner = layout::kCornerResizer;
    cairo_t* cr = mCr.get();
    cairo_move_to(cr, corner.right, corner.top);
    cairo_line_to(cr, corner.right, corner.bottom);
    cairo_line_to(cr, corner.left, corner.bottom);
    cairo_close_path(cr);
    SetColour(cr, kGray);
    cairo_fill(cr);
  }

  std::string mImageDir;
  const FontFace& mFont;
  int mScale;
  SurfacePtr mSurface;
  ContextPtr mCr;
  std::map<std::string, SurfacePtr> mImages;
};

} // namespace

int main(int argc, char** argv)
{
  if (argc != 4)
  {
    std::fprintf(stderr, "usage: veltoran_editor_preview IMAGE_DIR FONT.ttf OUT_DIR\n");
    return 2;
  }
  try
  {
    const resgen::FontFace font(argv[2]);
    const std::string outDir = argv[3];
    struct Picture
    {
      const char* file;
      bool splitBand;
      int scale;
    };
    for (const Picture& picture : {Picture{"EditorPreview.png", true, 1},
                                   Picture{"EditorPreviewWideband.png", false, 1},
                                   Picture{"EditorPreview@2x.png", true, 2}})
    {
      Preview preview(argv[1], font, picture.scale);
      preview.Compose(picture.splitBand);
      preview.Write(outDir + "/" + picture.file);
    }
  }
  catch (const std::exception& error)
  {
    std::fprintf(stderr, "veltoran_editor_preview: %s\n", error.what());
    return 1;
  }
  return 0;
}
