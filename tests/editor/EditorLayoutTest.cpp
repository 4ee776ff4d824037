// The editor as the layout builds it at every opening: its controls, their rectangles,
// parameters and tags, its limits and settings, and its size at the scales it allows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ECtrlTags.h"
#include "EditorHost.h"
#include "IBSwitchControl.h"
#include "IBitmapControl.h"
#include "ICornerResizerControl.h"
#include "IKnobControl.h"
#include "ISliderControl.h"
#include "ITextControl.h"
#include "IVRadioButtonControl.h"

using namespace iplug::igraphics;
using editortest::EditorHost;

namespace
{

template <class Control>
bool IsA(IControl* pControl)
{
  return dynamic_cast<Control*>(pControl) != nullptr;
}

struct ControlRow
{
  const char* what;
  std::function<bool(IControl*)> isKind;
  IRECT rect;
  int paramIdx;
  int tag;
};

// The layout's table, in attach order; the background comes first, below them all.
const ControlRow kControls[] = {
  {"high readout", IsA<ITextControl>, IRECT(228, 54, 316, 69), kNoParameter, kCtrlTagHighDistance},
  {"low readout", IsA<ITextControl>, IRECT(228, 164, 316, 179), kNoParameter, kCtrlTagLowDistance},
  {"Freq", IsA<IKnobControl>, IRECT(32, 38, 89, 118), kFreq, kNoTag},
  {"IOTrim", IsA<IKnobControl>, IRECT(331, 264, 381, 314), kIOTrim, kNoTag},
  {"AheadHigh15", IsA<ISliderControl>, IRECT(166, 22, 380, 53), kAheadHigh15, kNoTag},
  {"AheadHigh50", IsA<ISliderControl>, IRECT(166, 22, 380, 53), kAheadHigh50, kNoTag},
  {"AheadLow15", IsA<ISliderControl>, IRECT(166, 132, 380, 163), kAheadLow15, kNoTag},
  {"AheadLow50", IsA<ISliderControl>, IRECT(166, 132, 380, 163), kAheadLow50, kNoTag},
  {"LowTrim", IsA<IKnobControl>, IRECT(320, 175, 362, 206), kLowTrim, kNoTag},
  {"HighTrim", IsA<IKnobControl>, IRECT(320, 65, 362, 96), kHighTrim, kNoTag},
  {"Dry", IsA<IKnobControl>, IRECT(264, 264, 314, 314), kDry, kNoTag},
  {"Wet", IsA<IKnobControl>, IRECT(197, 264, 247, 314), kWet, kNoTag},
  {"Mode", IsA<IVRadioButtonControl>, IRECT(88, 234, 440, 254), kMode, kNoTag},
  {"HighsRange", IsA<IVRadioButtonControl>, IRECT(156, 68, 220, 94), kHighsRange, kNoTag},
  {"LowsRange", IsA<IVRadioButtonControl>, IRECT(156, 178, 220, 204), kLowsRange, kNoTag},
  {"Bypass", IsA<IBSwitchControl>, IRECT(408, 271, 437, 300), kBypass, kNoTag},
  {"Solo-L", IsA<IBSwitchControl>, IRECT(402, 184, 419, 201), kSoloL, kNoTag},
  {"Solo-H", IsA<IBSwitchControl>, IRECT(402, 74, 419, 91), kSoloH, kNoTag},
  {"SplitBand", IsA<IBSwitchControl>, IRECT(50, 156, 71, 177), kSplitBand, kNoTag},
  {"Pol-L", IsA<IBSwitchControl>, IRECT(263, 184, 280, 201), kPolL, kNoTag},
  {"Pol-H", IsA<IBSwitchControl>, IRECT(263, 74, 280, 91), kPolH, kNoTag},
  {"mask", IsA<IBitmapControl>, IRECT(118, 7, 461, 119), kNoParameter, kCtrlTagMask},
};

void ExpectLaidOut(IGraphics& g)
{
  constexpr int kNControls = static_cast<int>(std::size(kControls));
  ASSERT_EQ(g.NControls(), 1 + kNControls);
  EXPECT_TRUE(IsA<IBitmapControl>(g.GetControl(0))) << "the background";
  EXPECT_EQ(g.GetControl(0)->GetRECT(), IRECT(0, 0, 468, 339));
  for (int i = 0; i < kNControls; ++i)
  {
    const ControlRow& row = kControls[i];
    SCOPED_TRACE(row.what);
    IControl* pControl = g.GetControl(1 + i);
    EXPECT_TRUE(row.isKind(pControl));
    EXPECT_EQ(pControl->GetRECT(), row.rect);
    EXPECT_EQ(pControl->GetParamIdx(), row.paramIdx);
    EXPECT_EQ(pControl->GetTag(), row.tag);
    EXPECT_EQ(pControl->GetGroup(), "");
  }
  const ICornerResizerControl* pResizer = g.GetCornerResizer();
  ASSERT_NE(pResizer, nullptr);
  EXPECT_EQ(pResizer->GetRECT(), IRECT(451, 322, 468, 339));
  EXPECT_EQ(g.mMinScale, 0.67f);
  EXPECT_EQ(g.mMaxScale, 1.5f);
  EXPECT_TRUE(g.mEnableMouseOver);
  EXPECT_EQ(g.FPS(), 60);
  EXPECT_STREQ(g.GetBundleID(), "com.Dalvimore.vst3.Veltoran");
}

class EditorLayoutTest : public testing::Test
{
protected:
  EditorHost mHost;
};

} // namespace

TEST_F(EditorLayoutTest, EveryControlSitsAtItsRectangleWithItsParameterAndTag)
{
  ASSERT_TRUE(mHost.OpenEditor());
  ExpectLaidOut(mHost.G());
}

// The text styles: readouts white at 15 and centred; value labels white at 17, centred and at
// the bottom, in the strip from 18 above the bottom edge to 4 below it.
TEST_F(EditorLayoutTest, ReadoutsAndValueLabelsHaveTheirTextStyles)
{
  ASSERT_TRUE(mHost.OpenEditor());
  const IText& readout = mHost.G().GetControlWithTag(kCtrlTagLowDistance)->GetText();
  EXPECT_STREQ(readout.mFont, "Poppins-Medium");
  EXPECT_EQ(readout.mSize, 15.f);
  EXPECT_EQ(readout.mFGColor, COLOR_WHITE);
  EXPECT_EQ(readout.mAlign, EAlign::Center);
  EXPECT_EQ(readout.mVAlign, EVAlign::Middle);
  for (const int paramIdx : {kFreq, kIOTrim, kAheadHigh15, kAheadLow50, kLowTrim, kDry, kWet})
  {
    SCOPED_TRACE(paramIdx);
    const IText& label = mHost.ControlsOf(paramIdx).front()->GetText();
    EXPECT_STREQ(label.mFont, "Poppins-Medium");
    EXPECT_EQ(label.mSize, 17.f);
    EXPECT_EQ(label.mFGColor, COLOR_WHITE);
    EXPECT_EQ(label.mAlign, EAlign::Center);
    EXPECT_EQ(label.mVAlign, EVAlign::Bottom);
    EXPECT_EQ(label.mTEBGColor, DEFAULT_TEXTENTRY_BGCOLOR);
    EXPECT_EQ(label.mTEFGColor, DEFAULT_TEXTENTRY_FGCOLOR);
  }
}

// Knobs take the pointer on one frame centred in their rectangle, which the layout makes one
// frame in size; sliders on the track length and the handle's height, though the track image
// they draw is two units longer and 31 high.
TEST_F(EditorLayoutTest, HitRectanglesOfKnobsAndSliders)
{
  ASSERT_TRUE(mHost.OpenEditor());
  EXPECT_EQ(mHost.ControlsOf(kFreq).front()->GetTargetRECT(), IRECT(32, 38, 89, 118));
  EXPECT_EQ(mHost.ControlsOf(kAheadHigh15).front()->GetTargetRECT(), IRECT(166, 22, 378, 39));
  EXPECT_EQ(mHost.ControlsOf(kAheadLow50).front()->GetTargetRECT(), IRECT(166, 132, 378, 149));
}

// Until the editor has been opened, Dry at -60 dB is a number, also for the host; from the
// first opening on it is "-INF", and later openings add nothing.
TEST_F(EditorLayoutTest, DryAndWetShowMinusInfinityFromTheFirstOpeningOn)
{
  const iplug::IParam& dry = *mHost.Plug().GetParam(kDry);
  const iplug::IParam& wet = *mHost.Plug().GetParam(kWet);
  WDL_String text;
  dry.GetDisplay(text);
  EXPECT_STREQ(text.Get(), "-60.0");
  EXPECT_EQ(wet.GetDisplayText(-60.), nullptr);

  ASSERT_TRUE(mHost.OpenEditor());
  mHost.CloseEditor();
  ASSERT_TRUE(mHost.OpenEditor());
  dry.GetDisplay(text);
  EXPECT_STREQ(text.Get(), "-INF");
  EXPECT_EQ(dry.NDisplayTexts(), 1);
  EXPECT_STREQ(wet.GetDisplayText(-60.), "-INF");
  EXPECT_EQ(wet.NDisplayTexts(), 1);
}

// Each opening makes a context of its own and lays it out from scratch; the one before is gone
// with its controls by then.
TEST_F(EditorLayoutTest, EachOpeningLaysOutAFreshContextAndTheOldOneIsGone)
{
  // A control that reports its destruction, attached to a context: it goes with the context.
  struct Witness : IControl
  {
    explicit Witness(std::shared_ptr<bool> gone) : IControl(IRECT()), mGone(std::move(gone)) {}
    ~Witness() override { *mGone = true; }
    void Draw(IGraphics&) override {}
    std::shared_ptr<bool> mGone;
  };

  ASSERT_TRUE(mHost.OpenEditor());
  auto firstGone = std::make_shared<bool>(false);
  mHost.G().AttachControl(new Witness(firstGone));
  mHost.CloseEditor();
  EXPECT_TRUE(*firstGone);
  EXPECT_EQ(mHost.Plug().GetUI(), nullptr);

  ASSERT_TRUE(mHost.OpenEditor());
  auto secondGone = std::make_shared<bool>(false);
  mHost.G().AttachControl(new Witness(secondGone));
  ASSERT_TRUE(mHost.OpenEditor()) << "opened again without a closing";
  EXPECT_TRUE(*secondGone);
  EXPECT_EQ(mHost.ContextsMade(), 3);
  ExpectLaidOut(mHost.G());
}

// The draw scale stays between 0.67 and 1.5 whatever is asked, and a picture of the editor has
// 468 x 339 times the scale in pixels. Images at double resolution serve from 1.5 on.
TEST_F(EditorLayoutTest, ScalesKeepTheirLimitsAndSizeThePictureAndItsImages)
{
  ASSERT_TRUE(mHost.OpenEditor());
  IGraphics& g = mHost.G();
  struct ScaleCase
  {
    float asked;
    float scale;
    int width;
    int height;
    int imageScale;
  };
  const ScaleCase cases[] = {
    {1.f, 1.f, 468, 339, 1},     {0.67f, 0.67f, 314, 227, 1}, {1.5f, 1.5f, 702, 509, 2},
    {0.1f, 0.67f, 314, 227, 1}, {3.f, 1.5f, 702, 509, 2},
  };
  for (const ScaleCase& c : cases)
  {
    SCOPED_TRACE(c.asked);
    g.Resize(468, 339, c.asked);
    EXPECT_EQ(g.GetDrawScale(), c.scale);
    g.DrawDirty();
    EXPECT_EQ(mHost.Screen().PixelWidth(), c.width);
    EXPECT_EQ(mHost.Screen().PixelHeight(), c.height);
    const auto* pKnob = dynamic_cast<IBitmapBase*>(mHost.ControlsOf(kFreq).front());
    EXPECT_EQ(pKnob->GetBitmap().GetScale(), c.imageScale);
    const auto* pSlider = dynamic_cast<ISliderControl*>(mHost.ControlsOf(kAheadLow15).front());
    EXPECT_EQ(pSlider->GetTrackBitmap().GetScale(), c.imageScale);
  }
}

// A drag of the corner handle scales the editor and never leaves the limits.
TEST_F(EditorLayoutTest, TheCornerHandleScalesWithinTheLimits)
{
  ASSERT_TRUE(mHost.OpenEditor());
  IGraphics& g = mHost.G();
  mHost.Drag(460, 330, 400, 300);
  EXPECT_EQ(g.GetDrawScale(), 1.5f);
  mHost.Drag(460, 330, -440, -320);
  EXPECT_EQ(g.GetDrawScale(), 0.67f);
  EXPECT_EQ(g.Width(), 468);
  EXPECT_EQ(g.Height(), 339);
}
