// The editor as the layout builds it at every opening: its controls at the rectangles the
// background is drawn around, what the display texts and the hit rectangles add, and its size
// at the scales it allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Cairo.h"
#include "Drawing.h"
#include "EditorHost.h"
#include "EditorLayout.h"
#include "FontFace.h"
#include "IBSwitchControl.h"
#include "IBitmapControl.h"
#include "ICornerResizerControl.h"
#include "IKnobControl.h"
#include "ISliderControl.h"
#include "ITextControl.h"
#include "IVRadioButtonControl.h"
#include "Painters.h"

using namespace iplug::igraphics;
using editortest::EditorHost;

namespace veltoran::layout
{
void PrintTo(const Rect& rect, std::ostream* os)
{
  *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
} // namespace veltoran::layout

namespace
{

namespace layout = veltoran::layout;
using layout::ControlKind;
using layout::ControlPlacement;
using layout::kControls;

template <class Control>
bool IsA(IControl& control)
{
  return dynamic_cast<Control*>(&control) != nullptr;
}

bool IsKind(IControl& control, ControlKind kind)
{
  switch (kind)
  {
    case ControlKind::Readout: return IsA<ITextControl>(control);
    case ControlKind::Knob: return IsA<IKnobControl>(control);
    case ControlKind::Slider: return IsA<ISliderControl>(control);
    case ControlKind::Selector: return IsA<IVRadioButtonControl>(control);
    case ControlKind::Switch: return IsA<IBSwitchControl>(control);
    case ControlKind::Mask: return IsA<IBitmapControl>(control);
  }
  return false;
}

layout::Rect Rect(const IRECT& bounds) { return {bounds.L, bounds.T, bounds.R, bounds.B}; }

// Above the background, the editor's controls are the layout's, in its order, of its kinds and
// at its rectangles: the ones the background was drawn around.
void ExpectAtTheLayoutsRectangles(IGraphics& g)
{
  ASSERT_EQ(g.NControls(), 1 + static_cast<int>(std::size(kControls)));
  EXPECT_TRUE(IsA<IBitmapControl>(*g.GetControl(0))) << "the background";
  EXPECT_EQ(g.GetControl(0)->GetRECT(), g.GetBounds());
  for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i)
  {
    const ControlPlacement& placed = kControls[i];
    IControl& control = *g.GetControl(1 + i);
    EXPECT_TRUE(IsKind(control, placed.kind)) << placed.name;
    EXPECT_EQ(Rect(control.GetRECT()), placed.rect) << placed.name;
  }
  ASSERT_NE(g.GetCornerResizer(), nullptr);
  EXPECT_EQ(Rect(g.GetCornerResizer()->GetRECT()), layout::kCornerHandle);
}

class EditorLayoutTest : public testing::Test
{
protected:
  EditorHost mHost;
};

} // namespace

// The generated background's panels and labels against the rectangles the open editor gives its
// controls: every control but the selectors (which have plates of their own) lies inside a
// panel, its value label included; no label touches a control, the corner handle or another
// label; the corner handle has its corner to itself, clear of every panel.
TEST_F(EditorLayoutTest, TheBackgroundIsDrawnAroundTheControls)
{
  ASSERT_TRUE(mHost.OpenEditor());
  IGraphics& g = mHost.G();
  ExpectAtTheLayoutsRectangles(g);

  const layout::Rect corner = Rect(g.GetCornerResizer()->GetRECT());
  std::vector<std::pair<std::string, layout::Rect>> occupied{{"corner handle", corner}};
  for (const layout::Rect& panel : layout::kPanels)
    EXPECT_FALSE(panel.Intersects(corner)) << "a panel reaches under the corner handle";
  for (int i = 1; i < g.NControls(); ++i)
  {
    IControl& control = *g.GetControl(i);
    const std::string name = kControls[i - 1].name;
    layout::Rect drawn = Rect(control.GetRECT());
    if (IsA<IKnobControl>(control) || IsA<ISliderControl>(control))
      drawn.bottom += 4; // the value label's strip
    const auto inside = [&drawn](const layout::Rect& panel) { return panel.Contains(drawn); };
    if (!IsA<IVRadioButtonControl>(control))
    {
      EXPECT_TRUE(std::any_of(std::begin(layout::kPanels), std::end(layout::kPanels), inside))
        << name << " lies outside every panel";
    }
    // The mask veils the labels of the high band on purpose.
    if (!IsA<IBitmapControl>(control))
      occupied.emplace_back(name, drawn.Grown(1));
  }

  const resgen::FontFace font(VELTORAN_FONT);
  const resgen::SurfacePtr scratch = resgen::MakeImageSurface(1, 1);
  const resgen::ContextPtr cr = resgen::MakeContext(scratch.get());
  for (const resgen::BackgroundLabel& label : resgen::BackgroundLabels())
  {
    const std::string& text = label.placement.text;
    const layout::Rect ink = resgen::TextInkBox(cr.get(), font, label.placement);
    EXPECT_TRUE(Rect(g.GetBounds()).Grown(-2).Contains(ink)) << text;
    for (const auto& [name, rect] : occupied)
      EXPECT_FALSE(ink.Intersects(rect)) << text << " overlaps " << name;
    occupied.emplace_back(text, ink.Grown(1));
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
  ExpectAtTheLayoutsRectangles(mHost.G());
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
