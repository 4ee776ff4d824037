// The pointer and the keys on the editor's knobs and sliders, as the host sees the edits: every
// gesture between a beginEdit and an endEdit, the values performed in between.
#include <gtest/gtest.h>

#include "EditorHost.h"
#include "IValueEntryControl.h"

using namespace iplug::igraphics;
using editortest::EditLog;
using editortest::EditorHost;

namespace
{

// Where the pointer goes: the IOTrim knob (-6..6 dB, default 0, a 50 x 50 frame) and the low
// band's advance slider (50 ms range by default: -50..0 ms, default 0, handle at the right).
constexpr float kTrimX = 356.f;
constexpr float kTrimY = 289.f;
constexpr float kTrimHeight = 50.f;
constexpr float kSliderY = 140.f;
constexpr float kSliderLeft = 170.f;
// Pointer travel across the slider's whole range: track width 214 less the handle's 17.
constexpr float kSliderTravel = 197.f;

const IMouseMod kShift(false, false, true);
const IMouseMod kAlt(false, false, false, false, true);

class EditorInteractionTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(mHost.OpenEditor());
    mHost.ClearEdits();
  }

  EditorHost mHost;
};

} // namespace

// A drag upwards turns the knob by the movement over the hit rectangle's height and the
// gearing of 4; the host records one gesture with every step.
TEST_F(EditorInteractionTest, KnobDragIsOneGestureWithEveryStep)
{
  mHost.Drag(kTrimX, kTrimY, 0.f, -kTrimHeight);
  EXPECT_EQ(mHost.Value(kIOTrim), 3.);
  EXPECT_EQ(mHost.Edits(kIOTrim), (EditLog{"begin", "perform 0.5625", "perform 0.625",
                                            "perform 0.6875", "perform 0.75", "end"}));
}

// Gearing 4: four heights sweep the whole range; Shift (or Control) is ten times finer.
TEST_F(EditorInteractionTest, KnobGearingAndFineDrags)
{
  struct DragCase
  {
    const char* what;
    double from;
    float heights;
    IMouseMod mod;
    double to;
  };
  const DragCase cases[] = {
    {"four heights up", -6., 4.f, {}, 6.},
    {"two heights up", -6., 2.f, {}, 0.},
    {"beyond the top", 3., 4.f, {}, 6.},
    {"down", 0., -1.f, {}, -3.},
    {"with Shift", -6., 4.f, kShift, -4.8},
    {"with Control", -6., 4.f, IMouseMod(false, false, false, true), -4.8},
  };
  for (const DragCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    mHost.Set(kIOTrim, c.from);
    mHost.Drag(kTrimX, kTrimY, 0.f, -c.heights * kTrimHeight, c.mod);
    EXPECT_NEAR(mHost.Value(kIOTrim), c.to, 1e-9);
  }
}

// Alt-press resets to the default at once; a drag that follows moves on from the default.
TEST_F(EditorInteractionTest, AltPressResetsAndTheDragGoesOnFromTheDefault)
{
  mHost.Set(kIOTrim, 4.5);
  mHost.ClearEdits();
  IMouseMod alt = kAlt;
  alt.L = true;
  mHost.G().OnMouseDown(kTrimX, kTrimY, alt);
  EXPECT_EQ(mHost.Value(kIOTrim), 0.);
  mHost.G().OnMouseDrag(kTrimX, kTrimY - 25.f, 0.f, -25.f, alt);
  mHost.G().OnMouseUp(kTrimX, kTrimY - 25.f, alt);
  EXPECT_EQ(mHost.Value(kIOTrim), 1.5);
  EXPECT_EQ(mHost.Edits(kIOTrim), (EditLog{"begin", "perform 0.5", "perform 0.625", "end"}));

  mHost.Set(kAheadLow50, -20.);
  mHost.Drag(kSliderLeft, kSliderY, -kSliderTravel / 2, 0.f, kAlt);
  EXPECT_EQ(mHost.Value(kAheadLow50), -25.);
}

// A slider moves only by dragging, relative to where it was; the release sends the value once
// more, also after a press that moved nothing.
TEST_F(EditorInteractionTest, SliderDragMovesRelativelyAndTheReleaseSendsAgain)
{
  mHost.Click(kSliderLeft, kSliderY);
  EXPECT_EQ(mHost.Value(kAheadLow50), 0.) << "a press on the track away from the handle";
  EXPECT_EQ(mHost.Edits(kAheadLow50), (EditLog{"begin", "perform 1", "end"}));

  mHost.ClearEdits();
  mHost.Drag(kSliderLeft, kSliderY, -kSliderTravel / 2, 0.f);
  EXPECT_EQ(mHost.Value(kAheadLow50), -25.);
  EXPECT_EQ(mHost.Edits(kAheadLow50),
            (EditLog{"begin", "perform 0.875", "perform 0.75", "perform 0.625", "perform 0.5",
                     "perform 0.5", "end"}));

  mHost.Drag(kSliderLeft, kSliderY, kSliderTravel / 10, 0.f, kShift);
  EXPECT_NEAR(mHost.Value(kAheadLow50), -24.5, 1e-6) << "ten times finer";
}

// The slider takes the pointer on the track length and the handle's height only, though its
// track image reaches lower.
TEST_F(EditorInteractionTest, SliderTakesPressesInItsHitRectangleOnly)
{
  mHost.Drag(kSliderLeft, 155.f, -50.f, 0.f);
  EXPECT_EQ(mHost.Value(kAheadLow50), 0.);
  EXPECT_TRUE(mHost.Edits(kAheadLow50).empty());
}

// A double click opens the value entry in the label's text size and resets nothing; typed text
// sets the value as one gesture, text the parameter cannot read changes nothing.
TEST_F(EditorInteractionTest, DoubleClickOpensTheValueEntry)
{
  mHost.Set(kIOTrim, 3.);
  mHost.DoubleClick(kTrimX, kTrimY);
  ASSERT_NE(mHost.G().GetValueEntry(), nullptr);
  EXPECT_EQ(mHost.Value(kIOTrim), 3.);
  EXPECT_EQ(mHost.G().GetValueEntry()->GetText().mSize, 17.f);
  mHost.ClearEdits();
  mHost.Type("-4.5 dB");
  EXPECT_EQ(mHost.G().GetValueEntry(), nullptr);
  EXPECT_EQ(mHost.Value(kIOTrim), -4.5);
  EXPECT_EQ(mHost.Edits(kIOTrim), (EditLog{"begin", "perform 0.125", "end"}));

  mHost.DoubleClick(kSliderLeft, kSliderY);
  ASSERT_NE(mHost.G().GetValueEntry(), nullptr);
  mHost.Type("soon");
  EXPECT_EQ(mHost.G().GetValueEntry(), nullptr);
  EXPECT_EQ(mHost.Value(kAheadLow50), 0.);
  mHost.DoubleClick(kSliderLeft, kSliderY);
  mHost.Type("-12.5");
  EXPECT_EQ(mHost.Value(kAheadLow50), -12.5);
}

// A disabled control takes no input: Freq in wideband, then the same drag in split band.
TEST_F(EditorInteractionTest, DisabledControlsTakeNoInput)
{
  const double freq = mHost.Value(kFreq);
  mHost.Drag(60.f, 70.f, 0.f, -40.f);
  mHost.DoubleClick(60.f, 70.f);
  EXPECT_EQ(mHost.G().GetValueEntry(), nullptr);
  EXPECT_EQ(mHost.Value(kFreq), freq);
  EXPECT_TRUE(mHost.Edits(kFreq).empty());

  mHost.Set(kSplitBand, 1);
  mHost.Drag(60.f, 70.f, 0.f, -40.f);
  EXPECT_GT(mHost.Value(kFreq), freq);
}

// Hovering over a knob draws nothing new; a slider's hovering is the framework's.
TEST_F(EditorInteractionTest, HoveringOverAKnobChangesNothing)
{
  mHost.G().DrawDirty();
  EXPECT_TRUE(mHost.G().OnMouseOver(kTrimX, kTrimY, IMouseMod()));
  EXPECT_FALSE(mHost.ControlsOf(kIOTrim).front()->IsDirty());
  EXPECT_FALSE(mHost.ControlsOf(kIOTrim).front()->GetMouseIsOver());
}
