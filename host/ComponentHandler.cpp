#include "ComponentHandler.h"

#include <utility>

using namespace Steinberg;

namespace vst3host {

tresult ComponentHandler::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

tresult ComponentHandler::beginEdit(Vst::ParamID id) {
  std::lock_guard lock(mMutex);
  mCalls.push_back({HandlerCall::kBeginEdit, id});
  return kResultOk;
}

tresult ComponentHandler::performEdit(Vst::ParamID id, Vst::ParamValue valueNormalized) {
  std::lock_guard lock(mMutex);
  mCalls.push_back({HandlerCall::kPerformEdit, id, valueNormalized});
  mPendingEdits.push_back({id, valueNormalized});
  return kResultOk;
}

tresult ComponentHandler::endEdit(Vst::ParamID id) {
  std::lock_guard lock(mMutex);
  mCalls.push_back({HandlerCall::kEndEdit, id});
  return kResultOk;
}

tresult ComponentHandler::restartComponent(int32 flags) {
  std::lock_guard lock(mMutex);
  mCalls.push_back({HandlerCall::kRestartComponent, 0, 0, flags});
  mRestartFlags |= flags;
  return kResultOk;
}

std::vector<HandlerCall> ComponentHandler::GetCalls() const {
  std::lock_guard lock(mMutex);
  return mCalls;
}

void ComponentHandler::ClearCalls() {
  std::lock_guard lock(mMutex);
  mCalls.clear();
}

std::vector<ParameterEdit> ComponentHandler::TakePendingEdits() {
  std::lock_guard lock(mMutex);
  return std::exchange(mPendingEdits, {});
}

int32 ComponentHandler::TakeRestartFlags() {
  std::lock_guard lock(mMutex);
  return std::exchange(mRestartFlags, 0);
}

}  // namespace vst3host
