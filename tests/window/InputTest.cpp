// The pointer and the keyboard on the editor's window, as XTest sends them through the server:
// what reaches the host's component handler and frame.
#include "WindowFixture.h"
#include "WindowTestEffect.h"
#include "pluginterfaces/keycodes.h"

using namespace Steinberg;
using vst3host::HandlerCall;

namespace
{

// The knob's middle, the corner handle's, in layout units.
constexpr float kKnobX = 60.f;
constexpr float kKnobY = 78.f;
constexpr float kCornerX = 462.f;
constexpr float kCornerY = 333.f;

class WindowInput : public WindowTest
{
protected:
  WindowInput()
  {
    EXPECT_TRUE(mEditor.Open());
    mEditor.Settle();
    Handler().ClearCalls();
  }

  std::vector<HandlerCall> CallsOf(HandlerCall::Kind kind) const
  {
    std::vector<HandlerCall> calls;
    for (const HandlerCall& call : mPlugin->GetComponentHandler().GetCalls())
    {
      if (call.kind == kind)
        calls.push_back(call);
    }
    return calls;
  }

  double LastPerformed(Vst::ParamID id) const
  {
    double value = -1.0;
    for (const HandlerCall& call : CallsOf(HandlerCall::kPerformEdit))
    {
      if (call.id == id)
        value = call.value;
    }
    return value;
  }
};

TEST_F(WindowInput, DraggingAKnobIsOneEditWithTheNewValue)
{
  // 40 pixels up over a hit rectangle 80 high at gearing 4: an eighth of the range.
  Drag(kKnobX, kKnobY, 0.f, -40.f);
  const std::vector<HandlerCall> calls = Handler().GetCalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().kind, HandlerCall::kBeginEdit);
  EXPECT_EQ(calls.front().id, static_cast<Vst::ParamID>(kTestGain));
  EXPECT_EQ(calls.back().kind, HandlerCall::kEndEdit);
  EXPECT_EQ(calls.back().id, static_cast<Vst::ParamID>(kTestGain));
  EXPECT_EQ(CallsOf(HandlerCall::kBeginEdit).size(), 1u);
  EXPECT_NEAR(LastPerformed(kTestGain), 0.625, 1e-6);
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.625, 1e-6);
}

TEST_F(WindowInput, ADoubleClickOpensTheValueEntryAndTypingSetsTheValue)
{
  Click(kKnobX, kKnobY);
  Click(kKnobX, kKnobY);
  // The editor's window has the keyboard while the entry is open, the host's after.
  EXPECT_EQ(mEditor.Parent().GetInputFocus(), mEditor.ChildXID());
  mDriver.Type("6");
  mDriver.Key(0xff0d); // Return
  mEditor.Settle();
  EXPECT_NEAR(LastPerformed(kTestGain), 0.75, 1e-9); // 6 dB of -12 .. 12
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.75, 1e-9);
  EXPECT_EQ(mEditor.Parent().GetInputFocus(), mEditor.Parent().GetXID());

  // Text the parameter cannot read leaves the value.
  Click(kKnobX, kKnobY);
  Click(kKnobX, kKnobY);
  mDriver.Type("x");
  mDriver.Key(0xff0d);
  mEditor.Settle();
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.75, 1e-9);
}

TEST_F(WindowInput, KeysFromTheHostReachAnOpenValueEntry)
{
  EXPECT_EQ(mEditor.View()->onKeyDown(u'5', 0, 0), kResultFalse); // nothing open to take it
  Click(kKnobX, kKnobY);
  Click(kKnobX, kKnobY);
  EXPECT_EQ(mEditor.View()->onKeyDown(u'-', 0, 0), kResultTrue);
  EXPECT_EQ(mEditor.View()->onKeyDown(0, KEY_NUMPAD3, 0), kResultTrue);
  EXPECT_EQ(mEditor.View()->onKeyUp(0, KEY_NUMPAD3, 0), kResultFalse);
  EXPECT_EQ(mEditor.View()->onKeyDown(0, KEY_RETURN, 0), kResultTrue);
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.375, 1e-9); // -3 dB
}

TEST_F(WindowInput, TheWheelMovesAKnobByAHundredthAStep)
{
  MoveTo(kKnobX, kKnobY);
  for (int notch = 0; notch < 3; ++notch)
  {
    mDriver.Press(4);
    mDriver.Release(4);
  }
  mDriver.Press(5);
  mDriver.Release(5);
  mEditor.Settle();
  EXPECT_EQ(CallsOf(HandlerCall::kBeginEdit).size(), 4u);
  EXPECT_EQ(CallsOf(HandlerCall::kEndEdit).size(), 4u);
  EXPECT_NEAR(LastPerformed(kTestGain), 0.52, 1e-9);
}

TEST_F(WindowInput, ARightPressAsksTheHostForItsMenuOfTheParameter)
{
  // A host without menus: nothing happens.
  Click(kKnobX, kKnobY, 3);
  EXPECT_TRUE(CallsOf(HandlerCall::kContextMenu).empty());
  EXPECT_TRUE(CallsOf(HandlerCall::kBeginEdit).empty());

  Handler().OfferContextMenus(true);
  Click(kKnobX, kKnobY, 3);
  const std::vector<HandlerCall> menus = CallsOf(HandlerCall::kContextMenu);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].id, static_cast<Vst::ParamID>(kTestGain));
  const std::vector<HandlerCall> popups = CallsOf(HandlerCall::kMenuPopup);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].x, 60);
  EXPECT_EQ(popups[0].y, 78);
  EXPECT_TRUE(CallsOf(HandlerCall::kBeginEdit).empty());
  // Every reference to the menu and the provider was given back.
  EXPECT_EQ(Handler().GetMenuRefCount(), 1);
  EXPECT_EQ(Handler().GetMenuProviderRefCount(), 1);

  // Off a control, the host is not asked.
  Click(440.f, 200.f, 3);
  EXPECT_EQ(CallsOf(HandlerCall::kContextMenu).size(), 1u);
}

TEST_F(WindowInput, TheCornerHandleAsksTheHostForSizesWithinTheLimits)
{
  // 161 pixels more of width plus height: a draw scale of 1 + 161 / 807.
  Drag(kCornerX, kCornerY, 100.f, 61.f);
  const std::vector<ViewRect>& requests = mEditor.Frame().GetResizeRequests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().getWidth(), 561);
  EXPECT_EQ(requests.back().getHeight(), 407);
  // The host resized, the view followed and drew at the new scale.
  EXPECT_EQ(mEditor.GetSize().getWidth(), 561);
  const std::array<int, 2> window = mEditor.Parent().GetSize(mEditor.ChildXID());
  EXPECT_EQ(window[0], 561);
  EXPECT_EQ(window[1], 407);

  // Far beyond the limits either way: held at 1.5 and 0.67.
  const float scale = 561.f / 468.f;
  Drag(kCornerX * scale, kCornerY * scale, 500.f, 500.f);
  EXPECT_EQ(mEditor.GetSize().getWidth(), 702);
  EXPECT_EQ(mEditor.GetSize().getHeight(), 509);
  for (const ViewRect& request : requests)
  {
    EXPECT_GE(request.getWidth(), 314);
    EXPECT_LE(request.getWidth(), 702);
  }
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.5f)));
}

TEST_F(WindowInput, AHostThatRefusesKeepsTheSize)
{
  mEditor.Frame().RefuseResizes(true);
  Drag(kCornerX, kCornerY, 100.f, 61.f);
  EXPECT_FALSE(mEditor.Frame().GetResizeRequests().empty());
  EXPECT_EQ(mEditor.GetSize().getWidth(), 468);
  EXPECT_EQ(mEditor.GetSize().getHeight(), 339);
}

} // namespace
