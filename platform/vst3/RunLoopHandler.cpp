#include "RunLoopHandler.h"

using namespace Steinberg;

namespace iplug
{

RunLoopHandler::RunLoopHandler(FDFunc onFD, TimerFunc onTimer)
  : mOnFD(std::move(onFD))
  , mOnTimer(std::move(onTimer))
{
}

void RunLoopHandler::Detach()
{
  mOnFD = nullptr;
  mOnTimer = nullptr;
}

tresult RunLoopHandler::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  if (UidEqual(iid, FUnknown::iid) || UidEqual(iid, Linux::ITimerHandler::iid))
    *obj = static_cast<Linux::ITimerHandler*>(this);
  else if (UidEqual(iid, Linux::IEventHandler::iid))
    *obj = static_cast<Linux::IEventHandler*>(this);
  else
  {
    *obj = nullptr;
    return kNoInterface;
  }
  addRef();
  return kResultOk;
}

uint32 RunLoopHandler::addRef() { return ++mRefCount; }

uint32 RunLoopHandler::release()
{
  const uint32 count = --mRefCount;
  if (count == 0)
    delete this;
  return count;
}

void RunLoopHandler::onFDIsSet(Linux::FileDescriptor fd)
{
  // A copy: the call may detach this handler.
  if (const FDFunc onFD = mOnFD)
    onFD(fd);
}

void RunLoopHandler::onTimer()
{
  if (const TimerFunc onTimer = mOnTimer)
    onTimer();
}

} // namespace iplug
