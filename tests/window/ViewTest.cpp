// The editor's view as a host meets it: creation, the platform type, the window the view
// makes in the host's parent, its size and the guards of every entry point.
#include <cmath>

#include "WindowFixture.h"
#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;

namespace
{

using ViewCalls = WindowTest;

// Each view comes from the controller's createView. A release returning 0 shows that the test held
// the view's last reference.
TEST_F(ViewCalls, OnlyTheEditorViewIsCreated)
{
  IPlugView* pView = Plugin().GetController()->createView("editor");
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->release(), 0u);
  // A name other than "editor", or a null name, gives no view.
  EXPECT_EQ(Plugin().GetController()->createView("parameters"), nullptr);
  EXPECT_EQ(Plugin().GetController()->createView(nullptr), nullptr);
}

TEST_F(ViewCalls, EveryEntryPointRefusesBadArguments)
{
  IPlugView* pView = Plugin().GetController()->createView("editor");
  ASSERT_NE(pView, nullptr);
  // Only the X11 embedding type is accepted, and a null type is an invalid argument rather than a
  // refusal.
  EXPECT_EQ(pView->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
  EXPECT_EQ(pView->isPlatformTypeSupported("HWND"), kResultFalse);
  EXPECT_EQ(pView->isPlatformTypeSupported(nullptr), kInvalidArgument);
  EXPECT_EQ(pView->attached(nullptr, "X11EmbedWindowID"), kInvalidArgument);
  EXPECT_EQ(pView->attached(mEditor.Parent().GetHandle(), nullptr), kInvalidArgument);
  EXPECT_EQ(pView->attached(mEditor.Parent().GetHandle(), "NSView"), kResultFalse);
  // A view that was never attached has nothing to remove.
  EXPECT_EQ(pView->removed(), kResultFalse);
  EXPECT_EQ(pView->getSize(nullptr), kInvalidArgument);
  EXPECT_EQ(pView->onSize(nullptr), kInvalidArgument);
  EXPECT_EQ(pView->checkSizeConstraint(nullptr), kInvalidArgument);
  // The three rectangles have no size, no height, and right < left.
  for (ViewRect bad : {ViewRect{0, 0, 0, 0}, ViewRect{0, 0, 468, 0}, ViewRect{10, 10, 5, 400}})
  {
    EXPECT_EQ(pView->onSize(&bad), kInvalidArgument);
    EXPECT_EQ(pView->checkSizeConstraint(&bad), kInvalidArgument);
  }
  auto* pScaling = static_cast<IPlugViewContentScaleSupport*>(nullptr);
  ASSERT_EQ(pView->queryInterface(IPlugViewContentScaleSupport::iid, reinterpret_cast<void**>(&pScaling)),
            kResultOk);
  // Zero, a negative factor, NaN and a huge factor are each refused.
  for (float bad : {0.f, -1.f, std::nanf(""), 1000.f})
    EXPECT_EQ(pScaling->setContentScaleFactor(bad), kInvalidArgument) << bad;
  pScaling->release();
  // A parent that is no window: refused, nothing left behind.
  EXPECT_EQ(pView->setFrame(&mEditor.Frame()), kResultTrue);
  // This handle is not a window on the server. The two checks after the refusal show that the
  // failed attach registered no handler and no timer on the host's run loop.
  EXPECT_EQ(pView->attached(reinterpret_cast<void*>(uintptr_t{0x7ffffff}), "X11EmbedWindowID"),
            kResultFalse);
  EXPECT_EQ(mRunLoop.GetEventHandlerCount(), 0u);
  EXPECT_EQ(mRunLoop.GetTimerCount(), 0u);
  // Unattached, the view takes no keys.
  EXPECT_EQ(pView->onKeyDown(u'1', 0, 0), kResultFalse);
  // The frame is cleared before the final release so the view keeps no pointer to the fixture's
  // frame.
  pView->setFrame(nullptr);
  EXPECT_EQ(pView->release(), 0u);
}

TEST_F(ViewCalls, TheWindowIsTheParentsChildWithXEmbedInformationAndLeftUnmapped)
{
  IPlugView* pView = Plugin().GetController()->createView("editor");
  ASSERT_NE(pView, nullptr);
  pView->setFrame(&mEditor.Frame());
  ASSERT_EQ(pView->attached(mEditor.Parent().GetHandle(), "X11EmbedWindowID"), kResultTrue);
  // Right after attached returns, on the host's own connection.
  const std::vector<uint32_t> children = mEditor.Parent().GetChildren();
  ASSERT_EQ(children.size(), 1u);
  // The XEmbed information holds two values: index 0 is the version and index 1 holds the flags.
  const auto info = mEditor.Parent().GetXEmbedInfo(children[0]);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ((*info)[0], 0u);       // protocol version
  EXPECT_EQ((*info)[1] & 1u, 0u);  // XEMBED_MAPPED clear: the host maps it
  EXPECT_FALSE(mEditor.Parent().IsMapped(children[0]));
  // Before any onSize, the child window has the design size.
  const std::array<int, 2> size = mEditor.Parent().GetSize(children[0]);
  EXPECT_EQ(size[0], 468);
  EXPECT_EQ(size[1], 339);
  // One view of an instance at a time.
  IPlugView* pSecond = Plugin().GetController()->createView("editor");
  ASSERT_NE(pSecond, nullptr);
  // The second view is refused while the first is attached. The first view attaching twice is
  // refused as well.
  EXPECT_EQ(pSecond->attached(mEditor.Parent().GetHandle(), "X11EmbedWindowID"), kResultFalse);
  EXPECT_EQ(pSecond->release(), 0u);
  EXPECT_EQ(pView->attached(mEditor.Parent().GetHandle(), "X11EmbedWindowID"), kResultFalse);

  pView->setFrame(nullptr);
  // The first removed succeeds and destroys the child window. The second returns false because
  // nothing is attached any more.
  EXPECT_EQ(pView->removed(), kResultTrue);
  EXPECT_TRUE(mEditor.Parent().GetChildren().empty());
  EXPECT_EQ(pView->removed(), kResultFalse);
  EXPECT_EQ(pView->release(), 0u);
}

TEST_F(ViewCalls, SizesKeepTheDesignsProportionsWithinTheScaleLimits)
{
  ASSERT_TRUE(mEditor.Open());
  IPlugView& view = *mEditor.View();
  EXPECT_EQ(view.canResize(), kResultTrue);
  struct Case
  {
    ViewRect asked;
    ViewRect expected;
  };
  // The sizes follow from the design of 468 x 339. At 1.5, 468 x 1.5 = 702 and 339 x 1.5 = 508.5,
  // which rounds to 509. At 0.67, 313.56 rounds to 314 and 227.13 rounds to 227. For 600 x 339 the
  // sum is 939, and 939 / 807 = 1.1636 gives 545 x 394.
  const Case cases[] = {
    {{0, 0, 468, 339}, {0, 0, 468, 339}},
    {{0, 0, 702, 509}, {0, 0, 702, 509}},     // 1.5
    {{0, 0, 5000, 4000}, {0, 0, 702, 509}},   // held at 1.5
    {{0, 0, 1, 1}, {0, 0, 314, 227}},         // held at 0.67
    {{0, 0, 600, 339}, {0, 0, 545, 394}},     // one side dragged: the sum of the sides kept
    {{20, 30, 488, 369}, {20, 30, 488, 369}}, // the position stays
  };
  for (const Case& c : cases)
  {
    ViewRect rect = c.asked;
    EXPECT_EQ(view.checkSizeConstraint(&rect), kResultTrue);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right) << c.asked.right;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.asked.bottom;
  }

  // The host's size is applied as it is given, and the window follows.
  for (ViewRect size : {ViewRect{0, 0, 702, 509}, ViewRect{0, 0, 546, 395}, ViewRect{0, 0, 314, 227}})
  {
    mEditor.Parent().Resize(size.getWidth(), size.getHeight());
    EXPECT_EQ(view.onSize(&size), kResultTrue);
    const ViewRect now = mEditor.GetSize();
    EXPECT_EQ(now.getWidth(), size.getWidth());
    EXPECT_EQ(now.getHeight(), size.getHeight());
    // Settling lets the view's resize reach the server before the child's size is read.
    mEditor.Settle(std::chrono::milliseconds(20));
    const std::array<int, 2> window = mEditor.Parent().GetSize(mEditor.ChildXID());
    EXPECT_EQ(window[0], size.getWidth());
    EXPECT_EQ(window[1], size.getHeight());
  }
}

TEST_F(ViewCalls, TheSizeOutlivesTheViewForTheNextOpening)
{
  ASSERT_TRUE(mEditor.Open());
  ViewRect size{0, 0, 546, 395};
  mEditor.Parent().Resize(546, 395);
  ASSERT_EQ(mEditor.View()->onSize(&size), kResultTrue);
  EXPECT_EQ(mEditor.Close(), 0u);

  // A fresh view that is not yet attached already reports the size set through the previous view,
  // so the size is kept outside the view.
  IPlugView* pView = Plugin().GetController()->createView("editor");
  ASSERT_NE(pView, nullptr);
  ViewRect kept;
  EXPECT_EQ(pView->getSize(&kept), kResultTrue);
  EXPECT_EQ(kept.getWidth(), 546);
  EXPECT_EQ(kept.getHeight(), 395);
  pView->release();
  ASSERT_TRUE(mEditor.Open());
  EXPECT_EQ(mEditor.GetSize().getWidth(), 546);
}

} // namespace
