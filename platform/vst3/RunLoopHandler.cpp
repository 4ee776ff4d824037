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
