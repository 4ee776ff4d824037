// Opening and closing the editor while the host processes, and the ways a host ends it: with
// a drag in progress, with the parent window destroyed first, two instances' editors at once.
// Nothing may crash, leave a window or a server resource behind, or call back after removed.
#include <thread>

#include "IPlugVST3.h"
#include "WindowFixture.h"
#include "WindowTestEffect.h"

using namespace Steinberg;
using vst3host::EditorWindow;
using vst3host::HandlerCall;

namespace
{

class EditorLifecycle : public WindowTest
{
protected:
  EditorLifecycle()
  {
    Plugin().Configure({.sampleRate = 48000, .maxBlockSize = 256});
    Plugin().Activate();
  }

};

TEST_F(EditorLifecycle, FiftyOpeningsWhileProcessingLeaveNothingBehind)
{
  ExpectOpeningsLeaveNothing(Plugin(), mEditor, mRunLoop, mDriver);
}

TEST_F(EditorLifecycle, ClosingDuringADragEndsTheEdit)
{
  ASSERT_TRUE(mEditor.Open());
  mEditor.Settle();
  Handler().ClearCalls();
  MoveTo(60.f, 78.f);
  mDriver.Press(1);
  mEditor.Settle(std::chrono::milliseconds(20));
  MoveTo(60.f, 50.f);
  EXPECT_EQ(mEditor.Close(), 0u);
  mDriver.Release(1);
  mEditor.Settle();

  int open = 0;
  for (const HandlerCall& call : Handler().GetCalls())
  {
    if (call.kind == HandlerCall::kBeginEdit)
      ++open;
    else if (call.kind == HandlerCall::kEndEdit)
      --open;
  }
  EXPECT_EQ(open, 0);
  EXPECT_FALSE(Handler().GetCalls().empty());
  EXPECT_TRUE(NothingLeftOn(mRunLoop));
}

TEST_F(EditorLifecycle, AParentDestroyedFirstEndsNothingButTheWindow)
{
  for (const bool eventsHandledBeforeClosing : {true, false})
  {
    ASSERT_TRUE(mEditor.Open());
    mEditor.Settle();
    mEditor.Parent().Destroy();
    if (eventsHandledBeforeClosing)
      mEditor.Settle();
    EXPECT_EQ(mEditor.Close(), 0u);
    EXPECT_TRUE(NothingLeftOn(mRunLoop));
    mEditor.~EditorWindow();
    new (&mEditor) EditorWindow(Plugin(), mRunLoop);
  }
  // The plug-in carries on: a new window opens as before.
  ASSERT_TRUE(mEditor.Open());
  mEditor.Settle();
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.f)));
}

TEST_F(EditorLifecycle, AHostThatClosesTheViewFromItsContextMenuIsServed)
{
  ASSERT_TRUE(mEditor.Open());
  mEditor.Settle();
  Handler().OfferContextMenus(true);
  // The view is still in use then: it goes when the press that opened the menu is handled.
  Handler().SetMenuChoice([this] { mEditor.Close(); });
  MoveTo(60.f, 78.f);
  mDriver.Press(3);
  mDriver.Release(3);
  mEditor.Settle();
  EXPECT_FALSE(mEditor.IsOpen());
  EXPECT_TRUE(mEditor.Parent().GetChildren().empty());
  EXPECT_TRUE(NothingLeftOn(mRunLoop));
  Handler().SetMenuChoice(nullptr);
  EXPECT_EQ(Handler().GetMenuRefCount(), 1);
  // The view gave its reference to the plug-in back.
  EXPECT_EQ(Plugin().Close(), 0u);
}

TEST_F(EditorLifecycle, TwoInstancesHaveAnEditorOpenAtOnce)
{
  vst3host::PluginInstance second(mModule, mModule.FindAudioEffect().cid);
  EditorWindow secondEditor(second, mRunLoop, 600, 0);
  ASSERT_TRUE(mEditor.Open());
  ASSERT_TRUE(secondEditor.Open());
  mEditor.Settle();
  Handler().ClearCalls();

  const std::array<int, 2> knob = secondEditor.RootPoint(60.f, 78.f);
  mDriver.MoveTo(knob[0], knob[1]);
  mDriver.Press(1);
  mEditor.Settle(std::chrono::milliseconds(20));
  mDriver.MoveTo(knob[0], knob[1] - 40);
  mEditor.Settle(std::chrono::milliseconds(20));
  mDriver.Release(1);
  mEditor.Settle();

  EXPECT_TRUE(Handler().GetCalls().empty());
  EXPECT_NEAR(second.GetNormalized(kTestGain), 0.625, 1e-6);
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.5, 1e-9);
  EXPECT_TRUE(PicturesMatch(mEditor.Parent().Capture(), HeadlessPicture(1.f)));
  EXPECT_EQ(secondEditor.Close(), 0u);
  EXPECT_EQ(mEditor.Close(), 0u);
  EXPECT_TRUE(NothingLeftOn(mRunLoop));
  EXPECT_EQ(second.Close(), 0u);
}

TEST_F(EditorLifecycle, AProgramChosenWhileTheEditorIsOpenReachesTheHostOnItsRunLoop)
{
  // The host offered no run loop to initialize: without the editor nothing would tell it.
  ASSERT_TRUE(mEditor.Open());
  Handler().ClearCalls();
  ASSERT_EQ(Plugin().SetParameter(iplug::IPlugVST3::kPresetParamId, 1.0), kResultTrue);
  mEditor.Settle();
  bool valuesChanged = false;
  for (const HandlerCall& call : Handler().GetCalls())
    valuesChanged |= call.kind == HandlerCall::kRestartComponent &&
                     (call.flags & Vst::kParamValuesChanged) != 0;
  EXPECT_TRUE(valuesChanged);
  EXPECT_NEAR(Plugin().GetNormalized(kTestGain), 0.75, 1e-9); // "Loud": 6 dB
  EXPECT_EQ(mEditor.Close(), 0u);
  EXPECT_TRUE(NothingLeftOn(mRunLoop));
}

} // namespace
