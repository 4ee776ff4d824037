/*
 * A component handler that records every call it gets. Each entry point appends a HandlerCall
 * under one mutex. performEdit and restartComponent also fill the pending edits and restart flags,
 * which the Take methods hand over and reset. The Menus and Menu members report menu creation and
 * popups through Record.
 */
#include "ComponentHandler.h"

#include <utility>

using namespace Steinberg;

namespace vst3host {

tresult ComponentHandler::queryInterface(const TUID iid, void** obj) {
  // Unless menus are offered, the query falls through to the handler's own interfaces; each
  // success adds a reference to the member provider, lifting its count above 1.
  if (obj != nullptr && mOfferMenus && UidEqual(iid, Vst::IComponentHandler3::iid)) {
    mMenus.addRef();
    *obj = static_cast<Vst::IComponentHandler3*>(&mMenus);
    return kResultOk;
  }
  return QueryOwnInterface(iid, obj);
}

void ComponentHandler::Record(const HandlerCall& call) {
  std::lock_guard lock(mMutex);
  mCalls.push_back(call);
}

tresult ComponentHandler::Menus::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

Vst::IContextMenu* ComponentHandler::Menus::createContextMenu(IPlugView* view,
                                                              const Vst::ParamID* id) {
  // Without a view, no menu is made and nothing is recorded.
  if (view == nullptr) {
    return nullptr;
  }
  mHandler.Record({HandlerCall::kContextMenu, id != nullptr ? *id : Vst::kNoParamId});
  // Every call hands out the same member menu, with one more reference the plug-in has to release.
  mHandler.mMenu.addRef();
  return &mHandler.mMenu;
}

tresult ComponentHandler::Menu::queryInterface(const TUID iid, void** obj) {
  return QueryOwnInterface(iid, obj);
}

tresult ComponentHandler::Menu::getItem(int32 index, Item& item, Vst::IContextMenuTarget** target) {
  (void)index;
  (void)item;
  (void)target;
  // The menu never holds items, so every index is out of range.
  return kInvalidArgument;
}

tresult ComponentHandler::Menu::addItem(const Item& item, Vst::IContextMenuTarget* target) {
  (void)item;
  (void)target;
  return kResultFalse;
}

tresult ComponentHandler::Menu::removeItem(const Item& item, Vst::IContextMenuTarget* target) {
  (void)item;
  (void)target;
  return kResultFalse;
}

tresult ComponentHandler::Menu::popup(Vst::UCoord x, Vst::UCoord y) {
  HandlerCall call{HandlerCall::kMenuPopup};
  call.x = x;
  call.y = y;
  mHandler.Record(call);
  // This runs after Record has released the mutex, so the choice can call performEdit without
  // deadlocking; an empty choice is skipped.
  if (mHandler.mMenuChoice) {
    mHandler.mMenuChoice();
  }
  return kResultOk;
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
  // An empty list is swapped in, so each edit is handed over only once.
  return std::exchange(mPendingEdits, {});
}

int32 ComponentHandler::TakeRestartFlags() {
  std::lock_guard lock(mMutex);
  return std::exchange(mRestartFlags, 0);
}

}  // namespace vst3host
