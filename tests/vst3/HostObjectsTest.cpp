// The run loop, the component handler, the host application and the frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "ComponentHandler.h"
#include "HostApplication.h"
#include "PlugFrame.h"
#include "RunLoop.h"

using namespace Steinberg;
using namespace std::chrono_literals;
using namespace vst3host;

namespace {

// A plug-in-side handler for both callbacks that counts calls and references.
class Handler final : public Linux::IEventHandler, public Linux::ITimerHandler {
public:
  // Every id gets kNoInterface and a null obj, so the run loop can only hold this handler through
  // addRef and release.
  tresult queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  // Counts start at 1, the test's own reference, so a registration shows as 2 and its removal as 1
  // again.
  uint32 addRef() override { return ++mRefCount; }
  uint32 release() override { return --mRefCount; }
  // The one byte that Pipe::Signal wrote has to be read here. Otherwise the read end stays
  // readable and the next RunOnce would call back again. When mUnregisterOnCall is set, the
  // handler then removes itself from inside its own callback.
  void onFDIsSet(Linux::FileDescriptor fd) override {
    mFds.push_back(fd);
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 1);
    if (mUnregisterOnCall != nullptr) {
      mUnregisterOnCall->unregisterEventHandler(this);
    }
  }
  // Like onFDIsSet, this can unregister itself from inside the callback when mUnregisterOnCall is
  // set.
  void onTimer() override {
    ++mTimerCalls;
    if (mUnregisterOnCall != nullptr) {
      mUnregisterOnCall->unregisterTimer(this);
    }
  }

  uint32 mRefCount = 1;
  std::vector<int> mFds;
  int mTimerCalls = 0;
  // When non-null, both callbacks unregister this handler from that loop before returning.
  RunLoop* mUnregisterOnCall = nullptr;
};

// Owns the two ends of a pipe and closes both when destroyed. Signal makes the read end readable
// by writing one byte.
class Pipe {
public:
  Pipe() { EXPECT_EQ(::pipe(mFds), 0); }
  ~Pipe() {
    ::close(mFds[0]);
    ::close(mFds[1]);
  }
  int ReadEnd() const { return mFds[0]; }
  void Signal() const { EXPECT_EQ(::write(mFds[1], "x", 1), 1); }

private:
  int mFds[2];
};

// Refused registrations must take no reference. The test expects kInvalidArgument for a null
// handler, a negative descriptor, a second handler on a descriptor already taken, and a zero
// interval. It expects kResultFalse when removing something that was never registered. Both counts
// end at 1.
TEST(RunLoop, RefusesBadRegistrations) {
  RunLoop loop;
  Handler handler;
  Handler other;
  EXPECT_EQ(loop.registerEventHandler(nullptr, 0), kInvalidArgument);
  EXPECT_EQ(loop.registerEventHandler(&handler, -1), kInvalidArgument);
  EXPECT_EQ(loop.registerEventHandler(&handler, 0), kResultTrue);
  // Descriptor 0 is already held by handler, so a second handler on it is refused.
  EXPECT_EQ(loop.registerEventHandler(&other, 0), kInvalidArgument);
  EXPECT_EQ(loop.unregisterEventHandler(nullptr), kInvalidArgument);
  EXPECT_EQ(loop.unregisterEventHandler(&other), kResultFalse);
  EXPECT_EQ(loop.registerTimer(nullptr, 10), kInvalidArgument);
  EXPECT_EQ(loop.registerTimer(&handler, 0), kInvalidArgument);
  EXPECT_EQ(loop.unregisterTimer(nullptr), kInvalidArgument);
  EXPECT_EQ(loop.unregisterTimer(&handler), kResultFalse);
  EXPECT_EQ(loop.unregisterEventHandler(&handler), kResultTrue);
  EXPECT_EQ(handler.mRefCount, 1u);
  EXPECT_EQ(other.mRefCount, 1u);
}

TEST(RunLoop, CallsBackAReadableDescriptorAndHoldsItsHandler) {
  RunLoop loop;
  Handler handler;
  Pipe pipe;
  ASSERT_EQ(loop.registerEventHandler(&handler, pipe.ReadEnd()), kResultTrue);
  EXPECT_EQ(handler.mRefCount, 2u);

  // RunOnce takes a timeout and returns how many callbacks it dispatched. With nothing written and
  // a zero timeout it returns 0.
  EXPECT_EQ(loop.RunOnce(0), 0);
  pipe.Signal();
  EXPECT_EQ(loop.RunOnce(1000), 1);
  EXPECT_EQ(handler.mFds, std::vector<int>{pipe.ReadEnd()});

  // A handler may unregister itself from its own callback.
  handler.mUnregisterOnCall = &loop;
  pipe.Signal();
  EXPECT_EQ(loop.RunOnce(1000), 1);
  // Unregistering from within onFDIsSet empties the loop and gives back the reference it held.
  EXPECT_EQ(loop.GetEventHandlerCount(), 0u);
  EXPECT_EQ(handler.mRefCount, 1u);
}

TEST(RunLoop, RepeatsATimerUntilItIsUnregistered) {
  RunLoop loop;
  Handler handler;
  ASSERT_EQ(loop.registerTimer(&handler, 5), kResultTrue);
  // A second registration of the same handler only replaces its interval. The loop still holds one
  // timer and one reference.
  ASSERT_EQ(loop.registerTimer(&handler, 2), kResultTrue);  // the same timer, new interval
  EXPECT_EQ(loop.GetTimerCount(), 1u);
  EXPECT_EQ(handler.mRefCount, 2u);

  // The 2 ms interval fires while RunOnce waits; each wait is bounded at 100 ms.
  while (handler.mTimerCalls < 3) {
    loop.RunOnce(100);
  }
  ASSERT_EQ(loop.unregisterTimer(&handler), kResultTrue);
  const int calls = handler.mTimerCalls;
  // A timer still registered would fire several times in 10 ms at a 2 ms interval, so an unchanged
  // count shows it is gone.
  loop.RunFor(10ms);
  EXPECT_EQ(handler.mTimerCalls, calls);
  EXPECT_EQ(handler.mRefCount, 1u);
}

TEST(RunLoop, ReleasesHandlersStillRegisteredWhenDestroyed) {
  Handler handler;
  {
    RunLoop loop;
    // One handler registered both as a timer and on descriptor 0 gives the loop two references
    // (count 3). Both are released when the loop is destroyed.
    ASSERT_EQ(loop.registerTimer(&handler, 1000), kResultTrue);
    ASSERT_EQ(loop.registerEventHandler(&handler, 0), kResultTrue);
    EXPECT_EQ(handler.mRefCount, 3u);
  }
  EXPECT_EQ(handler.mRefCount, 1u);
}

TEST(ComponentHandler, RecordsGesturesAndKeepsEditsForTheProcessor) {
  // The handler records each call in order. It also keeps performEdit values and restart flags for
  // the Take methods, which hand them over and then clear them.
  ComponentHandler handler;
  handler.beginEdit(4);
  handler.performEdit(4, 0.25);
  handler.performEdit(4, 0.5);
  handler.endEdit(4);
  handler.restartComponent(Vst::kParamValuesChanged);
  handler.restartComponent(Vst::kLatencyChanged);

  const std::vector<HandlerCall> calls = handler.GetCalls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, HandlerCall::kBeginEdit);
  EXPECT_EQ(calls[2].value, 0.5);
  EXPECT_EQ(calls[3].kind, HandlerCall::kEndEdit);
  EXPECT_EQ(calls[5].flags, Vst::kLatencyChanged);

  const std::vector<ParameterEdit> edits = handler.TakePendingEdits();
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1].value, 0.5);
  EXPECT_TRUE(handler.TakePendingEdits().empty());
  // Restart flags accumulate by OR; taking them resets them to 0.
  EXPECT_EQ(handler.TakeRestartFlags(), Vst::kParamValuesChanged | Vst::kLatencyChanged);
  EXPECT_EQ(handler.TakeRestartFlags(), 0);
}

TEST(HostApplication, GivesItsNameAndOffersTheRunLoop) {
  RunLoop loop;
  // The name arrives as UTF-8 bytes, and getName must return it as UTF-16.
  HostApplication host("Host \xC3\xA9", &loop);
  Vst::String128 name{};
  ASSERT_EQ(host.getName(name), kResultTrue);
  EXPECT_EQ(std::u16string(name), u"Host \u00E9");

  void* obj = nullptr;
  // The run loop is handed out with a reference, which the test gives back at once so both counts
  // return to 1.
  ASSERT_EQ(host.queryInterface(Linux::IRunLoop::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<Linux::IRunLoop*>(&loop));
  loop.release();
  ASSERT_EQ(host.queryInterface(Vst::IHostApplication::iid, &obj), kResultOk);
  host.release();
  // obj still holds the host pointer from the previous query. A refused query must null it.
  EXPECT_EQ(host.queryInterface(Vst::IComponentHandler::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(host.createInstance(nullptr, nullptr, &obj), kResultFalse);
  EXPECT_EQ(host.GetRefCount(), 1);
  EXPECT_EQ(loop.GetRefCount(), 1);

  HostApplication withoutLoop("plain");
  EXPECT_EQ(withoutLoop.queryInterface(Linux::IRunLoop::iid, &obj), kNoInterface);
}

// A view that records the sizes it is given.
class FakeView final : public IPlugView {
public:
  // Neither addRef nor release counts, because the view lives on the stack.
  tresult queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return 2; }
  uint32 release() override { return 1; }
  tresult isPlatformTypeSupported(FIDString) override { return kResultTrue; }
  tresult attached(void*, FIDString) override { return kResultTrue; }
  tresult removed() override { return kResultTrue; }
  tresult onWheel(float) override { return kResultFalse; }
  tresult onKeyDown(char16, int16, int16) override { return kResultFalse; }
  tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
  tresult getSize(ViewRect* size) override {
    *size = mSize;
    return kResultTrue;
  }
  tresult onSize(ViewRect* size) override {
    mSize = *size;
    ++mOnSizeCalls;
    return kResultTrue;
  }
  tresult onFocus(TBool) override { return kResultOk; }
  tresult setFrame(IPlugFrame*) override { return kResultTrue; }
  tresult canResize() override { return kResultTrue; }
  tresult checkSizeConstraint(ViewRect*) override { return kResultTrue; }

  // Starts at 468 x 339, the size the first resize asks for again.
  ViewRect mSize{0, 0, 468, 339};
  int mOnSizeCalls = 0;
};

TEST(PlugFrame, AnswersAResizeWithOnSizeOnlyWhenTheSizeChanges) {
  RunLoop loop;
  PlugFrame frame(&loop);
  FakeView view;
  // Width 478 - 10 = 468 and height 349 - 10 = 339 match the view's size. Only the origin differs,
  // so no onSize is expected.
  ViewRect same{10, 10, 478, 349};
  EXPECT_EQ(frame.resizeView(&view, &same), kResultTrue);
  EXPECT_EQ(view.mOnSizeCalls, 0);
  ViewRect larger{0, 0, 702, 508};
  EXPECT_EQ(frame.resizeView(&view, &larger), kResultTrue);
  EXPECT_EQ(view.mOnSizeCalls, 1);
  EXPECT_EQ(view.mSize.getWidth(), 702);
  // Every valid request is recorded, including the one that needed no onSize.
  EXPECT_EQ(frame.GetResizeRequests().size(), 2u);
  EXPECT_EQ(frame.resizeView(nullptr, &larger), kInvalidArgument);
  EXPECT_EQ(frame.resizeView(&view, nullptr), kInvalidArgument);

  void* obj = nullptr;
  // The frame offers the run loop it was built with. The reference the query took is released
  // below.
  ASSERT_EQ(frame.queryInterface(Linux::IRunLoop::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<Linux::IRunLoop*>(&loop));
  loop.release();
}

}  // namespace
