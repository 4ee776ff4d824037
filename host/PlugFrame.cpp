/*
 * Answers a view's resize requests. Each request is logged. Then, unless refusals are switched on,
 * a size that differs from the view's current one first resizes the host window through the
 * resizer and then calls the view's onSize. Queries for Linux::IRunLoop receive the run loop given
 * at construction.
 */
#include "PlugFrame.h"

using namespace Steinberg;

namespace vst3host {

PlugFrame::PlugFrame(Linux::IRunLoop* runLoop) : mRunLoop(runLoop) {}

tresult PlugFrame::queryInterface(const TUID iid, void** obj) {
  if (obj != nullptr && mRunLoop != nullptr && UidEqual(iid, Linux::IRunLoop::iid)) {
    mRunLoop->addRef();
    *obj = mRunLoop;
    return kResultOk;
  }
  return QueryOwnInterface(iid, obj);
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) {
    return kInvalidArgument;
  }
  // The request is logged before the refusal check, so refused requests also appear in
  // GetResizeRequests.
  mResizeRequests.push_back(*newSize);
  if (mRefuseResizes) {
    return kResultFalse;
  }
  ViewRect current;
  // If getSize fails, the new size is applied anyway. A request for the view's current size
  // returns kResultTrue without calling onSize.
  if (view->getSize(&current) != kResultTrue || current.getWidth() != newSize->getWidth() ||
      current.getHeight() != newSize->getHeight()) {
    if (mResizeWindow) {
      mResizeWindow(newSize->getWidth(), newSize->getHeight());
    }
    view->onSize(newSize);
  }
  return kResultTrue;
}

}  // namespace vst3host
