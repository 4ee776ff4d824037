/*
 * Checks the plug-in side of parameter traffic and the editor lifecycle by reading the order of
 * hook calls from TestPlugin's mEvents log. A UI edit stores the value, reports it to the host,
 * runs OnParamChange and then the UI hook. SetParameterValue runs only the change, and a delegate
 * value runs only the UI side. The IGraphics class declared here attaches itself to the delegate
 * when built and logs window and control calls. That lets the IGEditorDelegate tests see when the
 * editor is created, laid out, refreshed and deleted.
 */
#include <gtest/gtest.h>

#include "IGEditorDelegate.h"
#include "TestPlugin.h"

namespace
{

// Builds the expected UI-hook log entry from the index and the numeric source.
std::string Ui(int idx, iplug::EParamSource source)
{
  return "ui " + std::to_string(idx) + " " + std::to_string(source);
}

// Releases a solo the way the plug-in does: nested edit from inside the change hook.
class NestingPlugin : public TestPlugin
{
public:
  // When the switch turns on, it sets mode to 0 from inside the change hook and logs the value
  // mode holds once that call returns.
  void OnParamChange(int paramIdx) override
  {
    TestPlugin::OnParamChange(paramIdx);
    if (paramIdx == kTestSwitch && GetParam(kTestSwitch)->Value() == 1.0)
    {
      SendParameterValueFromUI(kTestMode, 0.0);
      mEvents.push_back("returned, mode " + std::to_string(GetParam(kTestMode)->Value()));
    }
  }
};

} // namespace

TEST(IPlugAPIBase, EditFromUIStoresInformsHostThenChangesThenUpdatesUI)
{
  TestPlugin plug;
  plug.SendParameterValueFromUI(kTestMode, 0.6); // between steps: stored as 2
  EXPECT_EQ(plug.GetParam(kTestMode)->Value(), 2.0);
  // The host is sent the rounded position 0.5 rather than the 0.6 that was passed in.
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"host 1 " + std::to_string(0.5), "change 1",
                                                     Ui(1, iplug::kUI)}));

  plug.mEvents.clear();
  // Indices past the end, or negative, are ignored: nothing is stored and no host call or hook
  // runs.
  plug.SendParameterValueFromUI(kNumTestParams, 0.5);
  plug.SendParameterValueFromUI(-1, 0.5);
  EXPECT_TRUE(plug.mEvents.empty());
}

TEST(IPlugAPIBase, NestedEditHasRunItsChangeHookBeforeReturning)
{
  NestingPlugin plug;
  plug.GetParam(kTestMode)->Set(3.0);
  plug.SendParameterValueFromUI(kTestSwitch, 1.0);
  // The nested mode edit runs its host, change and UI steps in full before returning, and the
  // outer switch's UI update comes last.
  EXPECT_EQ(plug.mEvents,
            (std::vector<std::string>{"host 3 " + std::to_string(1.0), "change 3",
                                      "host 1 " + std::to_string(0.0), "change 1",
                                      Ui(1, iplug::kUI), "returned, mode " + std::to_string(0.0),
                                      Ui(3, iplug::kUI)}));
}

TEST(IPlugAPIBase, SetParameterValueStoresAndChangesWithoutHostOrUI)
{
  TestPlugin plug;
  plug.SetParameterValue(kTestDry, 0.25);
  // 0.25 is taken as a normalised position, which the Dry shape maps to -30.
  EXPECT_DOUBLE_EQ(plug.GetParam(kTestDry)->Value(), -30.0);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"change 2"}));
}

TEST(IPlugAPIBase, TimerTickRunsIdle)
{
  TestPlugin plug;
  plug.OnTimer();
  plug.OnTimer();
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"idle", "idle"}));
}

TEST(IEditorDelegate, DelegateValueRunsUIHookOnly)
{
  TestPlugin plug;
  // true marks 0.0 as a normalised position.
  plug.SendParameterValueFromDelegate(kTestMode, 0.0, true);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{Ui(1, iplug::kDelegate)}));
  EXPECT_EQ(plug.GetParam(kTestMode)->Value(), 0.0);
}

// A stand-in for the editor layer's graphics context.
namespace iplug::igraphics
{
class IGraphics : public IEditorView
{
public:
  IGraphics(IGEditorDelegate& delegate, std::vector<std::string>& log)
    : mDelegate(delegate)
    , mLog(log)
  {
    // It registers with the delegate when built and unregisters in the destructor, so the delegate
    // knows of it for exactly this object's lifetime.
    mDelegate.AttachEditorView(this);
  }
  ~IGraphics() override
  {
    mLog.push_back("deleted");
    mDelegate.DetachEditorView(this);
  }
  void* OpenWindow(void*) override
  {
    mLog.push_back("window open");
    return this;
  }
  void CloseWindow() override { mLog.push_back("window closed"); }
  void SetControlValueFromDelegate(int paramIdx, double normalizedValue) override
  {
    mLog.push_back("control " + std::to_string(paramIdx) + " " + std::to_string(normalizedValue));
  }

private:
  IGEditorDelegate& mDelegate;
  std::vector<std::string>& mLog;
};
} // namespace iplug::igraphics

TEST(IGEditorDelegate, WindowCreatesLaysOutResendsAndDeletesThroughHooks)
{
  using iplug::igraphics::IGraphics;
  TestPlugin plug;
  // Without mMakeGraphicsFunc no editor is made, and OpenWindow returns null.
  EXPECT_EQ(plug.OpenWindow(nullptr), nullptr); // no hooks: no editor
  EXPECT_EQ(plug.GetUI(), nullptr);

  plug.mMakeGraphicsFunc = [&plug]() { return new IGraphics(plug, plug.mEvents); };
  plug.mLayoutFunc = [&plug](IGraphics* pGraphics) {
    // Confirms that the layout hook receives the same context that GetUI already returns.
    plug.mEvents.push_back(pGraphics == plug.GetUI() ? "layout" : "layout of a stranger");
  };
  plug.GetParam(kTestMode)->Set(2.0);
  void* view = plug.OpenWindow(nullptr);
  EXPECT_NE(view, nullptr);
  EXPECT_EQ(plug.GetUI(), view);
  const auto d = iplug::kDelegate;
  // After opening and layout, each parameter is resent in index order: its normalised value goes
  // to the control, then the UI hook runs with source kDelegate.
  EXPECT_EQ(plug.mEvents,
            (std::vector<std::string>{"window open", "layout",
                                      "control 0 " + std::to_string(plug.GetParam(0)->GetNormalized()),
                                      Ui(0, d), "control 1 " + std::to_string(0.5), Ui(1, d),
                                      "control 2 " + std::to_string(0.0), Ui(2, d),
                                      "control 3 " + std::to_string(0.0), Ui(3, d)}));

  plug.mEvents.clear();
  // false means -30 is a plain value; the control receives its normalised 0.25.
  plug.SendParameterValueFromDelegate(kTestDry, -30.0, false);
  EXPECT_EQ(plug.mEvents,
            (std::vector<std::string>{"control 2 " + std::to_string(0.25), Ui(2, d)}));

  plug.mEvents.clear();
  plug.OpenWindow(nullptr); // opened again without a closing: a fresh context
  ASSERT_GE(plug.mEvents.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(plug.mEvents.begin(), plug.mEvents.begin() + 4),
            (std::vector<std::string>{"window closed", "deleted", "window open", "layout"}));

  plug.mEvents.clear();
  plug.CloseWindow();
  // The second close finds no editor and logs nothing.
  plug.CloseWindow();
  EXPECT_EQ(plug.GetUI(), nullptr);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"window closed", "deleted"}));

  plug.mEvents.clear();
  // With no editor open, only the UI hook runs.
  plug.SendParameterValueFromDelegate(kTestDry, 0.0, true);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{Ui(2, d)}));
}

TEST(IGEditorDelegate, OpenEditorIsDeletedWithThePlugin)
{
  std::vector<std::string> log;
  {
    TestPlugin plug;
    plug.mMakeGraphicsFunc = [&]() { return new iplug::igraphics::IGraphics(plug, log); };
    plug.OpenWindow(nullptr);
  }
  // Destroying the plug-in with the window still open deletes the editor, and that deletion is the
  // last event logged.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "window open");
  EXPECT_EQ(log.back(), "deleted");
}
