/*
 * Drives the editor's value-entry prompt end to end by feeding key and mouse events through the
 * graphics context. The fixture attaches two painted controls bound to kGain and kMode, enables
 * their prompts and draws once. Tests then open a prompt and reach it through GetValueEntry, which
 * is null once the entry closes. Continuous parameters get an ITextEntryControl, while named
 * values and switches get an IPopupMenuControl. Outcomes are read from parameter values, the
 * delegate's begin/send/end event log and drawn pixels.
 */
#include "GraphicsFixture.h"

#include "IPopupMenuControl.h"
#include "ITextEntryControl.h"

using namespace iplug::igraphics;

namespace
{

const IColor kBackground(255, 0, 0, 64);

class ValueEntry : public GraphicsTest
{
protected:
  ValueEntry()
  {
    AttachPlainBackground(kBackground);
    mpGain = new PaintControl(IRECT(20.f, 20.f, 60.f, 60.f), COLOR_GRAY, kGain);
    mpMode = new PaintControl(IRECT(70.f, 20.f, 90.f, 40.f), COLOR_GRAY, kMode);
    G().AttachControl(mpGain);
    G().AttachControl(mpMode);
    mpGain->EnablePrompt();
    mpMode->EnablePrompt();
    G().DrawDirty();
  }

  // Each helper returns null when no entry is open or when the open entry is the other kind,
  // because dynamic_cast fails on the wrong type.
  ITextEntryControl* TextEntry() { return dynamic_cast<ITextEntryControl*>(G().GetValueEntry()); }
  IPopupMenuControl* Menu() { return dynamic_cast<IPopupMenuControl*>(G().GetValueEntry()); }
  // Sends one key press per byte, so it suits single-byte text only; multi-byte characters go
  // through OnKeyDown directly.
  void Type(const std::string& text)
  {
    for (char c : text)
      G().OnKeyDown(0.f, 0.f, IKeyPress(std::string(1, c).c_str()));
  }
  // A press with empty text and only a virtual key code, used for editing and navigation keys.
  void Key(int vk) { G().OnKeyDown(0.f, 0.f, IKeyPress("", vk)); }
  double Gain() { return mDelegate.GetParam(kGain)->Value(); }

  PaintControl* mpGain = nullptr;
  PaintControl* mpMode = nullptr;
};

} // namespace

// PromptUserInput does nothing until EnablePrompt is called; the fixture enables both of its
// controls, so this test builds its own control.
TEST_F(GraphicsTest, ThePromptIsDisabledUntilAControlAllowsIt)
{
  auto* pControl = new PaintControl(IRECT(20.f, 20.f, 60.f, 60.f), COLOR_GRAY, kGain);
  G().AttachControl(pControl);
  pControl->PromptUserInput(0);
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  pControl->EnablePrompt();
  pControl->PromptUserInput(0);
  EXPECT_NE(G().GetValueEntry(), nullptr);
}

TEST_F(ValueEntry, TextBoxIsFortyBySixteenCentredHoldingTheDisplayTextInTheControlsStyle)
{
  mpGain->SetText(IText(21.f, COLOR_WHITE));
  mpGain->PromptUserInput(0);
  ITextEntryControl* pEntry = TextEntry();
  ASSERT_NE(pEntry, nullptr);
  // The control spans 20..60 on both axes, so it is 40 wide with its centre at y 40; a 16-high box
  // centred there spans 32 to 48.
  EXPECT_EQ(pEntry->GetRECT(), IRECT(20.f, 32.f, 60.f, 48.f));
  EXPECT_EQ(pEntry->GetStr(), "0.0");
  EXPECT_TRUE(pEntry->IsAllSelected());
  mpGain->SetText(IText(30.f, COLOR_WHITE)); // the entry keeps the style it copied
  EXPECT_FLOAT_EQ(pEntry->GetText().mSize, 21.f);

  G().DrawDirty();
  // Pixel (22,34) lies inside both the gain control and the box, so seeing the entry colour there
  // shows the box is painted over the control.
  EXPECT_TRUE(Near(Pixel(22, 34), DEFAULT_TEXTENTRY_BGCOLOR)); // above every control
  Key(kVK_ESCAPE);
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  G().DrawDirty();
  // Once the entry closes, the same pixel shows the control again.
  EXPECT_TRUE(Near(Pixel(22, 34), COLOR_GRAY));
}

TEST_F(ValueEntry, EnterCommitsReadableTextAsOneEdit)
{
  mpGain->PromptUserInput(0);
  Type("-12");
  Key(kVK_RETURN);
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Gain(), -12.0);
  // The stored -12 sits 48/72 of the way along the parameter's range, as the control's normalised
  // value shows.
  EXPECT_NEAR(mpGain->GetValue(), 48.0 / 72.0, 1e-9);
  // A single begin/send/end triple for parameter index 0 shows the commit is one gesture.
  EXPECT_EQ(mDelegate.mEvents, (std::vector<std::string>{"begin 0", "send 0", "end 0"}));
}

TEST_F(ValueEntry, UnreadableTextOrEscapeLeavesTheValue)
{
  // Return with unreadable text and Escape with readable text must both close the entry without
  // touching the value or logging any edit event.
  for (int closingKey : {kVK_RETURN, kVK_ESCAPE})
  {
    mpGain->PromptUserInput(0);
    Type(closingKey == kVK_RETURN ? "abc" : "-30");
    Key(closingKey);
    EXPECT_EQ(G().GetValueEntry(), nullptr);
    EXPECT_DOUBLE_EQ(Gain(), 0.0);
  }
  EXPECT_TRUE(mDelegate.mEvents.empty());
}

TEST_F(ValueEntry, APressOutsideTheBoxCommitsAndGoesNoFurther)
{
  mpGain->PromptUserInput(0);
  // Because the select-all is dropped, the three backspaces below remove "0.0" one character at a
  // time before "6 dB" is typed.
  G().OnMouseDown(30.f, 40.f, {true}); // inside: stays open, selection dropped
  ASSERT_NE(TextEntry(), nullptr);
  EXPECT_FALSE(TextEntry()->IsAllSelected());
  Key(kVK_BACK);
  Key(kVK_BACK);
  Key(kVK_BACK);
  Type("6 dB");
  // (80,30) lies inside the mode control; the press commits the text and must not reach that
  // control.
  G().OnMouseDown(80.f, 30.f, {true});
  G().OnMouseUp(80.f, 30.f, {true});
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  EXPECT_DOUBLE_EQ(Gain(), 6.0);
  EXPECT_EQ(mDelegate.GetParam(kMode)->Value(), 0.0); // the control under the press got nothing
}

TEST_F(ValueEntry, EditingKeysWorkOnWholeCharacters)
{
  mpGain->PromptUserInput(0);
  Type("1");
  EXPECT_EQ(TextEntry()->GetStr(), "1"); // typing replaced the selection
  G().OnKeyDown(0.f, 0.f, IKeyPress("\xC2\xB5")); // one two-byte character
  Type("2");
  // Left steps back over "2", so Backspace removes the whole two-byte character and leaves "12".
  Key(kVK_LEFT);
  Key(kVK_BACK);
  EXPECT_EQ(TextEntry()->GetStr(), "12");
  Key(kVK_HOME);
  Type("-");
  Key(kVK_END);
  // Delete at the end of the text and a tab key change nothing, so the text stays "-12".
  Key(kVK_DELETE);
  G().OnKeyDown(0.f, 0.f, IKeyPress("\t"));
  EXPECT_EQ(TextEntry()->GetStr(), "-12");
}

TEST_F(ValueEntry, ContinuousParameterWithADisplayTextStillGetsTheTextBox)
{
  // A display text alone does not turn a continuous parameter into a menu, and typed text that
  // matches it without regard to case maps back to its value.
  mDelegate.GetParam(kGain)->SetDisplayText(-60.0, "-INF");
  mpGain->PromptUserInput(0);
  ASSERT_NE(TextEntry(), nullptr);
  Type("-inf");
  Key(kVK_RETURN);
  EXPECT_DOUBLE_EQ(Gain(), -60.0);
}

TEST_F(ValueEntry, NamedValuesAreChosenFromAMenuOverTheControl)
{
  // Current value 1 must become the menu's current index.
  mDelegate.GetParam(kMode)->Set(1.0);
  mpMode->SetText(IText(10.f, COLOR_BLACK)); // five rows of 16 fill the editor's height
  mpMode->PromptUserInput(0);
  IPopupMenuControl* pMenu = Menu();
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(pMenu->NItems(), 5);
  EXPECT_STREQ(pMenu->GetItemText(0), "Normal");
  EXPECT_STREQ(pMenu->GetItemText(4), "Right");
  EXPECT_EQ(pMenu->GetCurrentIdx(), 1);
  // Moved inside the editor where it would stick out below or to the right.
  const IRECT menu = pMenu->GetRECT();
  EXPECT_LE(menu.R, float(kWidth));
  EXPECT_LE(menu.B, float(kHeight));
  EXPECT_GE(menu.W(), mpMode->GetRECT().W());

  // Hovering highlights the row under the pointer; a press on that row commits it and closes the
  // menu.
  G().EnableTooltips(true);
  const IRECT row3 = pMenu->GetItemBounds(3);
  G().OnMouseOver(row3.MW(), row3.MH(), {});
  EXPECT_EQ(pMenu->GetHighlightedIdx(), 3);
  G().OnMouseDown(row3.MW(), row3.MH(), {true});
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  EXPECT_EQ(mDelegate.GetParam(kMode)->Value(), 3.0);
  // Parameter index 1 gets one begin/send/end triple for the choice.
  EXPECT_EQ(mDelegate.mEvents, (std::vector<std::string>{"begin 1", "send 1", "end 1"}));
}

TEST_F(ValueEntry, MenuKeysMoveAndChooseAndEscapeOrAPressOutsideCancels)
{
  mpMode->PromptUserInput(0);
  // Starting from current index 0: down gives 1, down gives 2, up gives 1, down gives 2, and
  // Return commits 2.
  Key(kVK_DOWN);
  Key(kVK_DOWN);
  Key(kVK_UP);
  Key(kVK_DOWN);
  Key(kVK_RETURN);
  EXPECT_EQ(mDelegate.GetParam(kMode)->Value(), 2.0);

  mpMode->PromptUserInput(0);
  Key(kVK_DOWN);
  // Escape, and then a press at (1,1) outside the menu, each close it without changing the value.
  Key(kVK_ESCAPE);
  mpMode->PromptUserInput(0);
  G().OnMouseDown(1.f, 1.f, {true});
  EXPECT_EQ(G().GetValueEntry(), nullptr);
  EXPECT_EQ(mDelegate.GetParam(kMode)->Value(), 2.0);
}

TEST_F(ValueEntry, SwitchesAreChosenFromAMenuToo)
{
  // A switch parameter also gets a menu, one with two items.
  auto* pSwitch = new PaintControl(IRECT(0.f, 0.f, 10.f, 10.f), COLOR_GRAY, kSwitch);
  G().AttachControl(pSwitch);
  pSwitch->EnablePrompt();
  pSwitch->PromptUserInput(0);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Menu()->NItems(), 2);
  EXPECT_STREQ(Menu()->GetItemText(1), "On");
}
