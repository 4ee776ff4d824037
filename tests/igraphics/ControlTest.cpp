/*
 * Drives IGraphics controls with synthetic mouse events through the GraphicsTest fixture and
 * checks the results: knobs, plain and bitmap sliders, switches, radio buttons and text controls.
 * Each test attaches controls, sends presses, drags, wheel turns or values from the delegate, then
 * checks control values, the delegate's parameters and the event strings the delegate records.
 * Gesture builds the expected event list, and TestKnob and TestSlider give the abstract bases an
 * empty Draw and expose protected state.
 */
#include "GraphicsFixture.h"

#include <filesystem>

#include "IBSliderControl.h"
#include "IBSwitchControl.h"
#include "IKnobControlBase.h"
#include "ISliderControlBase.h"
#include "ITextControl.h"
#include "IVRadioButtonControl.h"

using namespace iplug::igraphics;

namespace
{

// Draw is empty because these tests check values and events; IsMouseDown exposes the base's
// protected press flag.
class TestKnob : public IKnobControlBase
{
public:
  using IKnobControlBase::IKnobControlBase;
  void Draw(IGraphics&) override {}
  bool IsMouseDown() const { return mMouseDown; }
};

class TestSlider : public ISliderControlBase
{
public:
  using ISliderControlBase::ISliderControlBase;
  void Draw(IGraphics&) override {}
  // Lets a test turn off the pointer hiding, which changes how a drag maps to a value.
  void SetHideCursorOnDrag(bool hide) { mHideCursorOnDrag = hide; }
};

// The flags are given in the order left, right, shift, control: kShift and kCtrl press the left
// button with a modifier, and kRight presses only the right button.
const IMouseMod kShift(true, false, true);
const IMouseMod kCtrl(true, false, false, true);
const IMouseMod kRight(false, true);

// The events of nGestures gestures on the parameter, each sending nSends values.
std::vector<std::string> Gesture(int paramIdx, int nSends, int nGestures = 1)
{
  // Gesture(3, 2) yields begin 3, send 3, send 3, end 3; with nGestures 2 that block repeats.
  std::vector<std::string> events;
  for (int g = 0; g < nGestures; ++g)
  {
    events.push_back("begin " + std::to_string(paramIdx));
    for (int i = 0; i < nSends; ++i)
      events.push_back("send " + std::to_string(paramIdx));
    events.push_back("end " + std::to_string(paramIdx));
  }
  return events;
}

struct KnobDragCase
{
  int paramIdx;
  IMouseMod mod;
  // The whole travel, split evenly over steps drag events.
  float dY;    // layout units, downwards positive
  int steps;
  double from; // normalised
  double expected;
};

// Gives each instantiation a readable name in failure messages.
void PrintTo(const KnobDragCase& c, std::ostream* os)
{
  *os << "parameter " << c.paramIdx << (c.mod.S ? " Shift" : "") << (c.mod.C ? " Ctrl" : "")
      << ", " << c.dY << " in " << c.steps << " steps from " << c.from;
}

class KnobDrag : public GraphicsTest, public testing::WithParamInterface<KnobDragCase>
{
};

} // namespace

// Hit rectangle 20 high, gearing 4: 80 units of upward travel sweep the whole range.
TEST_P(KnobDrag, AddsGearedTravelToTheDragValue)
{
  const KnobDragCase& c = GetParam();
  auto* pKnob = new TestKnob(IRECT(10.f, 10.f, 30.f, 30.f), c.paramIdx);
  G().AttachControl(pKnob);
  G().SetControlValueFromDelegate(c.paramIdx, c.from);
  Drag(20.f, 20.f, 0.f, c.dY, c.mod, c.steps);
  EXPECT_NEAR(pKnob->GetValue(), c.expected, 1e-9);
  EXPECT_NEAR(mDelegate.GetParam(c.paramIdx)->GetNormalized(), c.expected, 1e-9);
  // Every drag step sends one value, and all of them fall inside a single begin/end pair.
  EXPECT_EQ(mDelegate.mEvents, Gesture(c.paramIdx, c.steps));
}

// Upward travel of 40 adds 40/80 = 0.5, so 0.2 becomes 0.7, and with Shift or Ctrl it adds 0.05,
// giving 0.25. A travel of -200 adds 2.5 and clamps at 1. In the last case 8 units give 0.1, which
// rounds to 0.
INSTANTIATE_TEST_SUITE_P(
  Gearing, KnobDrag,
  testing::Values(KnobDragCase{kGain, {true}, -40.f, 1, 0.2, 0.7},   // half the range
                  KnobDragCase{kGain, {true}, 40.f, 4, 0.2, 0.0},    // clamped at 0
                  KnobDragCase{kGain, {true}, -200.f, 1, 0.5, 1.0},  // clamped at 1
                  KnobDragCase{kGain, kShift, -40.f, 1, 0.2, 0.25},  // ten times finer
                  KnobDragCase{kGain, kCtrl, -40.f, 1, 0.2, 0.25},
                  // Stepped: 0.15 per step; the drag value keeps the unrounded sum
                  // (0.15, 0.30, 0.45), the value is rounded to quarters (0.25, 0.25, 0.5).
                  KnobDragCase{kSteps, {true}, -36.f, 3, 0.0, 0.5},
                  KnobDragCase{kSteps, {true}, -8.f, 1, 0.0, 0.0}));

TEST_F(GraphicsTest, KnobHidesThePointerWhileDraggedAndPutsItBackWhereItWas)
{
  auto* pKnob = new TestKnob(IRECT(10.f, 10.f, 30.f, 30.f), kGain);
  G().AttachControl(pKnob);
  // The press point (20, 25) is where the pointer must reappear, even though the release comes at
  // y 5.
  G().OnMouseDown(20.f, 25.f, {true});
  EXPECT_TRUE(pKnob->IsMouseDown());
  EXPECT_TRUE(G().IsCursorHidden());
  EXPECT_FALSE(Screen().IsCursorShown());
  G().OnMouseDrag(20.f, 5.f, 0.f, -20.f, {true});
  G().OnMouseUp(20.f, 5.f, {true});
  EXPECT_FALSE(pKnob->IsMouseDown());
  EXPECT_TRUE(Screen().IsCursorShown());
  EXPECT_FLOAT_EQ(Screen().GetCursorX(), 20.f);
  EXPECT_FLOAT_EQ(Screen().GetCursorY(), 25.f);
}

TEST_F(GraphicsTest, WheelStepsTheValueInOneGesture)
{
  auto* pKnob = new TestKnob(IRECT(10.f, 10.f, 30.f, 30.f), kGain);
  G().AttachControl(pKnob);
  G().SetControlValueFromDelegate(kGain, 0.5);
  G().OnMouseWheel(20.f, 20.f, {}, 2.f);
  // Each wheel unit moves the value by 0.01, so 2 units take 0.5 to 0.52. With the third flag
  // (Shift) set, the step is ten times finer: -1 gives 0.519. Each turn is its own gesture with
  // one send.
  EXPECT_NEAR(pKnob->GetValue(), 0.52, 1e-9);
  G().OnMouseWheel(20.f, 20.f, {false, false, true}, -1.f);
  EXPECT_NEAR(pKnob->GetValue(), 0.519, 1e-9);
  EXPECT_EQ(mDelegate.mEvents, Gesture(kGain, 1, 2));
}

TEST_F(GraphicsTest, DoubleClickResetsByDefaultAndRightPressesOfBoundControlsGoToTheHost)
{
  auto* pKnob = new TestKnob(IRECT(10.f, 10.f, 30.f, 30.f), kGain);
  auto* pFree = new TestKnob(IRECT(40.f, 10.f, 60.f, 30.f));
  G().AttachControl(pKnob);
  G().AttachControl(pFree);
  G().SetControlValueFromDelegate(kGain, 0.1);
  G().OnMouseDblClick(20.f, 20.f, {true});
  // The release ends the press that the double click began.
  G().OnMouseUp(20.f, 20.f, {true});
  EXPECT_NEAR(pKnob->GetValue(), mDelegate.GetParam(kGain)->GetDefault(true), 1e-9);

  mDelegate.mEvents.clear();
  // A right press on a knob bound to a parameter becomes a host menu event and does not press the
  // knob.
  G().OnMouseDown(20.f, 20.f, kRight);
  G().OnMouseUp(20.f, 20.f, kRight);
  EXPECT_EQ(mDelegate.mEvents, (std::vector<std::string>{"host menu 0"}));
  EXPECT_FALSE(pKnob->IsMouseDown());

  // The unbound knob has no host menu to open, so it takes the right press itself.
  G().OnMouseDown(50.f, 20.f, kRight);
  EXPECT_TRUE(pFree->IsMouseDown());
  G().OnMouseUp(50.f, 20.f, kRight);
}

TEST_F(GraphicsTest, SliderPressSnapsThenDragsRelativeOverTheTrackLessTheHandle)
{
  // Track 100 wide, handle 10: 90 units of travel sweep the range at gearing 1.
  auto* pSlider = new TestSlider(IRECT(0.f, 10.f, 100.f, 20.f), kGain, kHorizontal, 1.0, 10.f);
  G().AttachControl(pSlider);
  // The press snaps the handle's centre to the pointer: (50 - 5) / 90 = 0.5. The drag then adds
  // 27/90 = 0.3, and the Shift drag adds 9/90/10 = 0.01.
  G().OnMouseDown(50.f, 15.f, {true});
  EXPECT_NEAR(pSlider->GetValue(), 0.5, 1e-9);
  G().OnMouseDrag(77.f, 15.f, 27.f, 0.f, {true});
  EXPECT_NEAR(pSlider->GetValue(), 0.8, 1e-9);
  G().OnMouseDrag(86.f, 15.f, 9.f, 0.f, kShift);
  EXPECT_NEAR(pSlider->GetValue(), 0.81, 1e-9);
  G().OnMouseUp(86.f, 15.f, {true});
  EXPECT_TRUE(Screen().IsCursorShown());

  // Track 40 tall less the handle leaves 30 units. The press at 65 is at the bottom end, and 15
  // units up reach half of the range.
  auto* pVertical = new TestSlider(IRECT(0.f, 30.f, 10.f, 70.f), kSteps, kVertical, 1.0, 10.f);
  G().AttachControl(pVertical);
  pVertical->SetHideCursorOnDrag(false);
  // Without the option the value follows the pointer: 30 usable units, top is 1.
  Drag(5.f, 65.f, 0.f, -15.f);
  EXPECT_NEAR(pVertical->GetValue(), 0.5, 1e-9);
}

TEST_F(GraphicsTest, BitmapSliderHandleRunsFromTrackLeftToTrackRight)
{
  WritePNG(mFolder.File("Handle.png"), 10, 10, {COLOR_WHITE});
  WritePNG(mFolder.File("Track.png"), 100, 20, {COLOR_GRAY});
  auto* pSlider = new IBSliderControl(0.f, 5.f, 90.f, G().LoadBitmap("Handle.png"),
                                      G().LoadBitmap("Track.png"), kGain, kHorizontal, 1.0);
  // The rectangle takes its height, 10, from the handle bitmap.
  EXPECT_EQ(pSlider->GetRECT(), IRECT(0.f, 5.f, 90.f, 15.f));
  G().AttachControl(pSlider);
  // The 100-wide, 20-tall track is centred on the 0..90 by 5..15 rectangle, giving -5..95 by
  // 0..20. The handle's centre runs from 0 to 90.
  EXPECT_EQ(pSlider->GetTrack(), IRECT(-5.f, 0.f, 95.f, 20.f));
  EXPECT_EQ(pSlider->GetHandleBounds(0.0), IRECT(-5.f, 0.f, 5.f, 10.f));
  EXPECT_EQ(pSlider->GetHandleBounds(1.0), IRECT(85.f, 0.f, 95.f, 10.f));
  // Presses count only inside the hit rectangle built from the track length.
  EXPECT_EQ(G().GetMouseControlIdx(92.f, 10.f), -1);
  EXPECT_EQ(G().GetMouseControlIdx(88.f, 10.f), 0);

  // With no track bitmap, the 60-unit length puts value 1 at the top and value 0 at the bottom,
  // 50..60.
  auto* pVertical = new IBSliderControl(50.f, 0.f, 60.f, G().LoadBitmap("Handle.png"),
                                        IBitmap(), kSteps, kVertical, 1.0);
  G().AttachControl(pVertical);
  EXPECT_EQ(pVertical->GetHandleBounds(1.0), IRECT(50.f, 0.f, 60.f, 10.f));
  EXPECT_EQ(pVertical->GetHandleBounds(0.0), IRECT(50.f, 50.f, 60.f, 60.f));
}

TEST_F(GraphicsTest, SwitchStepsThroughItsStatesOnEveryPress)
{
  // Two frames stacked in a 10 by 20 bitmap make each frame 10 square, and the control takes that
  // size.
  WritePNG(mFolder.File("Btn.png"), 10, 20, {COLOR_BLACK, COLOR_WHITE});
  auto* pSwitch = new IBSwitchControl(10.f, 10.f, G().LoadBitmap("Btn.png", 2), kSwitch);
  G().AttachControl(pSwitch);
  EXPECT_EQ(pSwitch->GetRECT(), IRECT(10.f, 10.f, 20.f, 20.f));
  Click(15.f, 15.f, {true});
  EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), 1.0);
  // The next press steps past the last of the two states back to 0; the double click counts as a
  // press and opens a second gesture.
  G().OnMouseDblClick(15.f, 15.f, {true});
  G().OnMouseUp(15.f, 15.f, {true});
  EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), 0.0);
  EXPECT_EQ(mDelegate.mEvents, Gesture(kSwitch, 1, 2));
}

TEST_F(GraphicsTest, RadioButtonsSelectTheOptionUnderThePress)
{
  IVStyle buttonsOnly = DEFAULT_STYLE;
  buttonsOnly.showValue = false;
  auto* pRow = new IVRadioButtonControl(IRECT(0.f, 0.f, 100.f, 20.f), kMode,
                                        {"Norm", "Mid", "Side", "Left", "Right"}, "", buttonsOnly,
                                        EVShape::Rectangle, kHorizontal, 10.f);
  G().AttachControl(pRow);
  EXPECT_EQ(pRow->NOptions(), 5);
  // Five options across 100 units: option 2's button spans 40 to 50, and the press at x 50 selects
  // it.
  EXPECT_EQ(pRow->GetButtonBounds(2), IRECT(40.f, 5.f, 50.f, 15.f));
  Click(50.f, 10.f, {true});
  EXPECT_EQ(mDelegate.GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(pRow->GetSelectedIdx(), 2);
  EXPECT_EQ(mDelegate.mEvents, Gesture(kMode, 1));

  auto* pColumn = new IVRadioButtonControl(IRECT(0.f, 30.f, 40.f, 56.f), kSwitch, {"15mS", "50mS"},
                                           "", DEFAULT_STYLE, EVShape::Ellipse, kVertical, 12.f);
  G().AttachControl(pColumn);
  // In the 26-tall column the press at y 50 falls on the second option, value 1.
  Click(20.f, 50.f, {true});
  EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), 1.0);
  // A value from the delegate moves the selection back without a press.
  G().SetControlValueFromDelegate(kSwitch, 0.0);
  EXPECT_EQ(pColumn->GetSelectedIdx(), 0);

  // The selected button in the pressed colour, the others in the foreground colour.
  G().DrawDirty();
  // x 45 lies in the selected option 2, x 25 in option 1.
  EXPECT_TRUE(Near(Pixel(45, 10), DEFAULT_PRCOLOR));
  EXPECT_TRUE(Near(Pixel(25, 10), DEFAULT_FGCOLOR));
}

TEST_F(GraphicsTest, TextControlRedrawsOnlyForANewTextAndIgnoresTheMouse)
{
  // Fonts are loaded from the fixture's folder, so the test font is copied there first.
  std::filesystem::copy_file(FontPath(), mFolder.File("Test.ttf"));
  ASSERT_TRUE(G().LoadFont("Test", "Test.ttf"));
  auto* pText = new ITextControl(IRECT(10.f, 10.f, 90.f, 30.f), "", IText(15.f, COLOR_WHITE, "Test"));
  G().AttachControl(pText, 7);
  G().DrawDirty();
  EXPECT_EQ(G().GetControlWithTag(7), pText);
  EXPECT_EQ(G().GetMouseControlIdx(50.f, 20.f), -1);

  // The same text as before leaves the graphics clean; only a changed text marks it dirty.
  pText->SetStr("");
  EXPECT_FALSE(G().IsDirty());
  pText->SetStr("(3.4Ft / 1.0M)");
  EXPECT_STREQ(pText->GetStr(), "(3.4Ft / 1.0M)");
  EXPECT_TRUE(G().DrawDirty());
  int lit = 0;
  // White text on row 20 lights more than 10 of the 80 pixels across the control.
  for (int x = 10; x < 90; ++x)
    lit += Pixel(x, 20).R > 128 ? 1 : 0;
  EXPECT_GT(lit, 10);

  // With the last argument true, the rectangle shrinks around "ab" to under 30 wide while keeping
  // its centre at 50.
  auto* pFitted = new ITextControl(IRECT(0.f, 40.f, 100.f, 80.f), "ab", IText(15.f, COLOR_WHITE, "Test"),
                                   COLOR_BLACK, true);
  G().AttachControl(pFitted);
  EXPECT_LT(pFitted->GetRECT().W(), 30.f);
  EXPECT_FLOAT_EQ(pFitted->GetRECT().MW(), 50.f);
}

TEST_F(GraphicsTest, TriggeredValuesReachTheDelegatePeerControlsAndTheAction)
{
  auto* pFirst = new TestKnob(IRECT(0.f, 0.f, 20.f, 20.f), kGain);
  auto* pSecond = new TestKnob(IRECT(30.f, 0.f, 50.f, 20.f), kGain);
  int actions = 0;
  pFirst->SetActionFunction([&actions](IControl*) { ++actions; });
  G().AttachControl(pFirst);
  G().AttachControl(pSecond);

  // 1.5 is clamped to 1. SetDirty(true) passes the value on: the delegate's parameter goes to 12,
  // the peer knob moves, the action runs once, and one send is recorded with no begin or end.
  pFirst->SetValue(1.5);
  pFirst->SetDirty(true);
  EXPECT_EQ(pFirst->GetValue(), 1.0);
  EXPECT_EQ(mDelegate.GetParam(kGain)->Value(), 12.0);
  EXPECT_EQ(pSecond->GetValue(), 1.0);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(mDelegate.mEvents, (std::vector<std::string>{"send 0"}));

  // From the delegate: both move, nobody is told.
  mDelegate.mEvents.clear();
  G().SetControlValueFromDelegate(kGain, 0.25);
  EXPECT_EQ(pFirst->GetValue(), 0.25);
  EXPECT_EQ(pSecond->GetValue(), 0.25);
  EXPECT_TRUE(mDelegate.mEvents.empty());
  EXPECT_EQ(actions, 1);
}

TEST_F(GraphicsTest, HiddenAndDisabledControlsTakeNoInputAndParameterCallsReachEveryBoundControl)
{
  auto* pBelow = new TestKnob(IRECT(0.f, 0.f, 40.f, 40.f), kSteps);
  auto* pFirst = new TestKnob(IRECT(10.f, 10.f, 30.f, 30.f), kGain);
  auto* pSecond = new TestKnob(IRECT(50.f, 10.f, 70.f, 30.f), kGain);
  G().AttachControl(pBelow);
  G().AttachControl(pFirst);
  G().AttachControl(pSecond);
  // Where controls overlap, the one attached later, index 1, takes the press.
  EXPECT_EQ(G().GetMouseControlIdx(20.f, 20.f), 1);

  // Hiding by parameter index reaches both knobs bound to kGain. The press then falls to pBelow
  // (index 0), and x 60 hits nothing.
  G().HideControl(kGain, true);
  EXPECT_TRUE(pFirst->IsHidden());
  EXPECT_TRUE(pSecond->IsHidden());
  EXPECT_EQ(G().GetMouseControlIdx(20.f, 20.f), 0);
  EXPECT_EQ(G().GetMouseControlIdx(60.f, 20.f), -1);
  G().HideControl(kGain, false);

  G().DisableControl(kGain, true);
  EXPECT_TRUE(pFirst->IsDisabled());
  EXPECT_TRUE(pSecond->IsDisabled());
  const double before = pFirst->GetValue();
  Drag(20.f, 20.f, 0.f, -20.f);
  // A disabled control passes the press on, so the drag moves pBelow instead.
  EXPECT_GT(pBelow->GetValue(), 0.0); // the press went through to the control below
  EXPECT_EQ(pFirst->GetValue(), before);
  G().DisableControl(kGain, false);
  EXPECT_FALSE(pFirst->IsDisabled());
  // Enabling the control restores its full blend weight.
  EXPECT_FLOAT_EQ(pFirst->GetBlend().mWeight, 1.f);
}

TEST_F(GraphicsTest, HoveringReachesControlsOnlyWithMouseOverTracking)
{
  auto* pControl = new PaintControl(IRECT(10.f, 10.f, 30.f, 30.f), COLOR_WHITE);
  G().AttachControl(pControl);
  // Hovering is off until EnableTooltips switches mouse-over tracking on; until then no control is
  // told and none is found under the pointer.
  EXPECT_FALSE(G().OnMouseOver(20.f, 20.f, {}));
  EXPECT_FALSE(pControl->GetMouseIsOver());
  EXPECT_EQ(G().GetMouseControlIdx(20.f, 20.f, true), -1);

  G().EnableTooltips(true);
  EXPECT_TRUE(G().mEnableMouseOver);
  EXPECT_TRUE(G().OnMouseOver(20.f, 20.f, {}));
  EXPECT_TRUE(pControl->GetMouseIsOver());
  EXPECT_EQ(G().GetMouseControlIdx(20.f, 20.f, true), 0);
  G().OnMouseOver(50.f, 50.f, {});
  EXPECT_FALSE(pControl->GetMouseIsOver());
  G().OnMouseOver(20.f, 20.f, {});
  // Leaving the window clears the hover flag, just as moving off the control did.
  G().OnMouseOut();
  EXPECT_FALSE(pControl->GetMouseIsOver());
}
