// What the open editor shows of the parameters: the distance readouts, the live advance slider
// of each band, the split-band controls and the mask, and the Mode control of a mono instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ECtrlTags.h"
#include "EditorHost.h"
#include "IVRadioButtonControl.h"
#include "MemoryStream.h"

using namespace iplug::igraphics;
using editortest::EditorHost;

namespace
{

// The parameters whose controls mean nothing without two bands.
constexpr int kSplitBandParams[] = {kAheadHigh15, kAheadHigh50, kFreq, kHighTrim,
                                    kSoloL,       kSoloH,       kPolH};

bool IsSplitBandParam(int paramIdx)
{
  return std::find(std::begin(kSplitBandParams), std::end(kSplitBandParams), paramIdx) !=
         std::end(kSplitBandParams);
}

class EditorFeedbackTest : public testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(mHost.OpenEditor()); }

  EditorHost mHost;
};

} // namespace

// The live advance as the distance sound travels in it, in feet and metres, one decimal, ties
// to even, never a minus sign.
TEST_F(EditorFeedbackTest, ReadoutsShowTheLiveAdvanceAsDistance)
{
  struct ReadoutCase
  {
    double advanceMs;
    const char* text;
  };
  const ReadoutCase cases[] = {
    {0., "(0.0Ft / 0.0M)"},     {-0.1, "(0.1Ft / 0.0M)"},   {-3., "(3.4Ft / 1.0M)"},
    {-10., "(11.2Ft / 3.4M)"},  {-15., "(16.9Ft / 5.1M)"},  {-50., "(56.2Ft / 17.1M)"},
    {-0.04, "(0.0Ft / 0.0M)"},
  };
  mHost.Set(kLowsRange, 1);
  mHost.Set(kHighsRange, 1);
  for (const ReadoutCase& c : cases)
  {
    SCOPED_TRACE(c.advanceMs);
    mHost.Set(kAheadLow50, c.advanceMs);
    mHost.Set(kAheadHigh50, c.advanceMs);
    EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), c.text);
    EXPECT_EQ(mHost.Readout(kCtrlTagHighDistance), c.text);
  }
}

// An advance of zero with the sign bit set, as a state saved elsewhere may hold it, shows no
// minus sign.
TEST_F(EditorFeedbackTest, ANegativeZeroAdvanceShowsNoMinusSign)
{
  mHost.Set(kAheadLow50, -5.);
  std::vector<double> values(kNumParams);
  for (int i = 0; i < kNumParams; ++i)
    values[static_cast<size_t>(i)] = mHost.Value(i);
  values[kAheadLow50] = -0.;
  std::vector<std::uint8_t> bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  vst3host::MemoryStream state(bytes);
  ASSERT_EQ(static_cast<Steinberg::Vst::IComponent&>(mHost.Plug()).setState(&state),
            Steinberg::kResultOk);
  ASSERT_TRUE(std::signbit(mHost.Value(kAheadLow50)));
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(0.0Ft / 0.0M)");
}

// Each band shows the slider of the range its selector makes live, and its readout that
// slider's advance; the other advance can change without a trace on screen.
TEST_F(EditorFeedbackTest, EachBandShowsTheSliderAndDistanceOfItsLiveRange)
{
  EXPECT_EQ(mHost.VisibleControlOf(kAheadLow50), mHost.ControlsOf(kAheadLow50).front())
    << "50 ms is the default range";
  mHost.Set(kAheadLow15, -10.);
  mHost.Set(kAheadLow50, -40.);
  mHost.Set(kAheadHigh15, -3.);
  mHost.Set(kAheadHigh50, -15.);
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(45.0Ft / 13.7M)");
  EXPECT_EQ(mHost.Readout(kCtrlTagHighDistance), "(16.9Ft / 5.1M)");

  mHost.Set(kLowsRange, 0);
  EXPECT_TRUE(mHost.ControlsOf(kAheadLow50).front()->IsHidden());
  EXPECT_FALSE(mHost.ControlsOf(kAheadLow15).front()->IsHidden());
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(11.2Ft / 3.4M)");
  mHost.Set(kAheadLow50, -20.);
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(11.2Ft / 3.4M)") << "not the live advance";

  mHost.Set(kHighsRange, 0);
  EXPECT_TRUE(mHost.ControlsOf(kAheadHigh50).front()->IsHidden());
  EXPECT_FALSE(mHost.ControlsOf(kAheadHigh15).front()->IsHidden());
  EXPECT_EQ(mHost.Readout(kCtrlTagHighDistance), "(3.4Ft / 1.0M)");
  mHost.Set(kHighsRange, 1);
  EXPECT_FALSE(mHost.ControlsOf(kAheadHigh50).front()->IsHidden());
  EXPECT_EQ(mHost.Readout(kCtrlTagHighDistance), "(16.9Ft / 5.1M)");
}

// A host tells the controller first and the processor with the next block: the editor shows
// what the block's value derived, not the state before it.
// The editor shows the parameter values as they stand: automation through the controller is
// shown at once, without waiting for a block, and still after the block that brings it.
TEST_F(EditorFeedbackTest, AutomationIsShownWithoutWaitingForABlock)
{
  mHost.Automate(kLowsRange, 0);
  mHost.Automate(kAheadLow15, -3.);
  for (const bool afterBlock : {false, true})
  {
    SCOPED_TRACE(afterBlock ? "after the block" : "before any block");
    if (afterBlock)
    {
      mHost.ProcessBlock();
      mHost.IdleTick();
    }
    EXPECT_EQ(mHost.VisibleControlOf(kAheadLow15), mHost.ControlsOf(kAheadLow15).front());
    EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(3.4Ft / 1.0M)");
  }
}

// Wideband: exactly the high band's advances, Freq, HighTrim, both solos and Pol-H are
// disabled, and the mask covers the high band; split band undoes it all.
TEST_F(EditorFeedbackTest, WidebandDisablesTheSplitBandControlsAndShowsTheMask)
{
  IControl* pMask = mHost.G().GetControlWithTag(kCtrlTagMask);
  auto expectSplitBand = [&](bool split) {
    for (int i = 1; i < mHost.G().NControls(); ++i)
    {
      IControl* pControl = mHost.G().GetControl(i);
      SCOPED_TRACE(pControl->GetParamIdx());
      EXPECT_EQ(pControl->IsDisabled(), !split && IsSplitBandParam(pControl->GetParamIdx()));
    }
    EXPECT_EQ(pMask->IsHidden(), split);
  };
  expectSplitBand(false);
  mHost.Set(kSplitBand, 1);
  expectSplitBand(true);
  mHost.Set(kSplitBand, 0);
  expectSplitBand(false);
}

// The state at opening, without any further change: readouts, sliders and enablement follow
// the parameters as they are, also after the editor was closed while they changed.
TEST_F(EditorFeedbackTest, ReopeningShowsTheCurrentStateAtOnce)
{
  mHost.CloseEditor();
  mHost.Set(kSplitBand, 1);
  mHost.Set(kHighsRange, 0);
  mHost.Set(kAheadHigh15, -10.);
  ASSERT_TRUE(mHost.OpenEditor());
  EXPECT_EQ(mHost.Readout(kCtrlTagHighDistance), "(11.2Ft / 3.4M)");
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(0.0Ft / 0.0M)");
  EXPECT_EQ(mHost.VisibleControlOf(kAheadHigh15), mHost.ControlsOf(kAheadHigh15).front());
  EXPECT_TRUE(mHost.G().GetControlWithTag(kCtrlTagMask)->IsHidden());
  EXPECT_FALSE(mHost.ControlsOf(kFreq).front()->IsDisabled());
}

// Stereo: the Mode control stays usable and nothing is sent to the host at any tick.
TEST_F(EditorFeedbackTest, StereoKeepsModeUsable)
{
  mHost.Set(kMode, 3);
  mHost.ClearEdits();
  for (int tick = 0; tick < 3; ++tick)
  {
    mHost.ProcessBlock();
    mHost.IdleTick();
  }
  EXPECT_FALSE(mHost.ControlsOf(kMode).front()->IsDisabled());
  EXPECT_EQ(mHost.Value(kMode), 3.);
  EXPECT_TRUE(mHost.Edits(kMode).empty());
}

namespace
{

class MonoEditorTest : public testing::Test
{
protected:
  EditorHost mHost{1};
};

int SelectedMode(EditorHost& host)
{
  return dynamic_cast<IVRadioButtonControl*>(host.ControlsOf(kMode).front())->GetSelectedIdx();
}

} // namespace

// Before the first block the instance counts as stereo; after a mono block the Mode control
// is locked, and with Mode already Normal nothing is sent.
TEST_F(MonoEditorTest, AMonoBlockLocksTheModeControl)
{
  ASSERT_TRUE(mHost.OpenEditor());
  mHost.IdleTick();
  EXPECT_FALSE(mHost.ControlsOf(kMode).front()->IsDisabled());
  mHost.ProcessBlock();
  mHost.IdleTick();
  EXPECT_TRUE(mHost.ControlsOf(kMode).front()->IsDisabled());
  EXPECT_TRUE(mHost.Edits(kMode).empty());
}

// The track made stereo again: the tick after the first stereo block unlocks the Mode control,
// which then takes a click and keeps what was chosen.
TEST_F(MonoEditorTest, TheModeControlIsUsableAgainOnceTheTrackIsStereo)
{
  ASSERT_TRUE(mHost.OpenEditor());
  mHost.ProcessBlock();
  mHost.IdleTick();
  ASSERT_TRUE(mHost.ControlsOf(kMode).front()->IsDisabled());

  mHost.SetChannels(2);
  mHost.ProcessBlock();
  mHost.IdleTick();
  EXPECT_FALSE(mHost.ControlsOf(kMode).front()->IsDisabled());
  mHost.Click(335.f, 244.f);
  mHost.ProcessBlock();
  mHost.IdleTick();
  EXPECT_EQ(mHost.Value(kMode), 3.) << "Left Only, from its button";
  EXPECT_EQ(SelectedMode(mHost), 3);
}

// "Haas10L" recalled on a mono track with the editor open: within one tick Mode is Normal, the
// host has been told once, the selector shows "Norm", the readouts come from the preset, and
// later ticks send nothing.
TEST_F(MonoEditorTest, APresetWithAChannelModeIsSetBackToNormal)
{
  ASSERT_TRUE(mHost.OpenEditor());
  mHost.ProcessBlock();
  mHost.IdleTick();
  mHost.ClearEdits();
  mHost.ChoosePreset(4);
  mHost.ProcessBlock();
  ASSERT_STREQ(mHost.Plug().GetPresetName(4), "Haas10L");
  ASSERT_EQ(mHost.Value(kMode), 3.) << "Left Only, as the preset holds it";

  mHost.IdleTick();
  EXPECT_EQ(mHost.Value(kMode), 0.);
  EXPECT_EQ(mHost.Edits(kMode), (editortest::EditLog{"begin", "perform 0", "end"}));
  EXPECT_EQ(SelectedMode(mHost), 0);
  EXPECT_EQ(mHost.Readout(kCtrlTagLowDistance), "(11.2Ft / 3.4M)");
  EXPECT_EQ(mHost.VisibleControlOf(kAheadLow15), mHost.ControlsOf(kAheadLow15).front());

  mHost.ProcessBlock();
  mHost.IdleTick();
  mHost.IdleTick();
  EXPECT_EQ(mHost.Edits(kMode).size(), 3u) << "nothing more";
}

// Automation of Mode on a mono instance is undone at the next tick; with the editor closed it
// stays until the editor is open again.
TEST_F(MonoEditorTest, ModeAutomationIsUndoneOnlyWhileTheEditorIsOpen)
{
  mHost.Set(kMode, 2);
  mHost.IdleTick();
  EXPECT_EQ(mHost.Value(kMode), 2.) << "editor closed";
  ASSERT_TRUE(mHost.OpenEditor());
  mHost.IdleTick();
  EXPECT_EQ(mHost.Value(kMode), 0.);
  mHost.Set(kMode, 4);
  mHost.IdleTick();
  EXPECT_EQ(mHost.Value(kMode), 0.);
  EXPECT_EQ(SelectedMode(mHost), 0);
}
