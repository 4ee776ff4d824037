// The editor view, the host's frame around it, and the Linux run loop that replaces a global
// event loop.
#pragma once

#include <cstddef>

#include "pluginterfaces/funknown.h"

namespace Steinberg {

// The one platform type on Linux: attached() receives the parent window's XID held in the
// pointer value.
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

struct ViewRect {
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;

  constexpr int32 getWidth() const { return right - left; }
  constexpr int32 getHeight() const { return bottom - top; }
};
static_assert(sizeof(ViewRect) == 16);
static_assert(offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8);
static_assert(offsetof(ViewRect, bottom) == 12);

class IPlugFrame;

// Sizes are physical pixels on Linux.
class IPlugView : public FUnknown {
public:
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  // kResultTrue only when the key was handled.
  virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  // The one place where the view changes its size.
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  // Null detaches; query the frame for Linux::IRunLoop.
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

  static const Uid iid;
};
inline constexpr Uid IPlugView::iid = MakeUid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

// Host side.
class IPlugFrame : public FUnknown {
public:
  // The host resizes its window, then calls onSize when the size changed.
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

  static const Uid iid;
};
inline constexpr Uid IPlugFrame::iid = MakeUid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

// Optional on the view; may arrive at any time, even before setFrame.
class IPlugViewContentScaleSupport : public FUnknown {
public:
  using ScaleFactor = float;

  virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;

  static const Uid iid;
};
inline constexpr Uid IPlugViewContentScaleSupport::iid =
    MakeUid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

}  // namespace Steinberg

namespace Steinberg::Linux {

using FileDescriptor = int;
using TimerInterval = uint64;  // milliseconds

// Plug-in side: called on the UI thread when the registered fd becomes readable.
class IEventHandler : public FUnknown {
public:
  virtual void onFDIsSet(FileDescriptor fd) = 0;

  static const Uid iid;
};
inline constexpr Uid IEventHandler::iid = MakeUid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

// Plug-in side: called on the UI thread until the timer is unregistered.
class ITimerHandler : public FUnknown {
public:
  virtual void onTimer() = 0;

  static const Uid iid;
};
inline constexpr Uid ITimerHandler::iid = MakeUid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

// Host side, offered by the frame or the factory's host context. It holds a reference to every
// handler registered with it.
class IRunLoop : public FUnknown {
public:
  // kInvalidArgument for a null handler or an fd that is already registered.
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  // kResultFalse for an unknown handler, kInvalidArgument for null.
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  // kInvalidArgument for a null handler or 0 ms.
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

  static const Uid iid;
};
inline constexpr Uid IRunLoop::iid = MakeUid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

}  // namespace Steinberg::Linux
