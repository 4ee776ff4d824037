// The host's component handler: records every edit gesture and restart request, and keeps the
// performed values until the host forwards them to the processor with the next block. On
// request it also offers context menus for parameters (IComponentHandler3): a menu without
// items whose creation and popup are recorded.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/ivstcontextmenu.h"
#include "pluginterfaces/ivsteditcontroller.h"

namespace vst3host {

struct HandlerCall {
  enum Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestartComponent, kContextMenu, kMenuPopup };

  Kind kind;
  Steinberg::Vst::ParamID id = 0;      // edits; kContextMenu (kNoParamId for none)
  Steinberg::Vst::ParamValue value = 0;  // performEdit
  Steinberg::int32 flags = 0;          // restartComponent
  Steinberg::int32 x = 0;              // kMenuPopup, in the view's pixels
  Steinberg::int32 y = 0;
};

struct ParameterEdit {
  Steinberg::Vst::ParamID id;
  Steinberg::Vst::ParamValue value;
};

class ComponentHandler final : public HostObject<Steinberg::Vst::IComponentHandler> {
public:
  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id,
                                 Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

  // Every call so far, in order.
  std::vector<HandlerCall> GetCalls() const;
  void ClearCalls();
  // The performEdit values not yet taken, oldest first.
  std::vector<ParameterEdit> TakePendingEdits();
  // The restart flags requested since the last call, or-ed together.
  Steinberg::int32 TakeRestartFlags();

  // Whether queries for IComponentHandler3 succeed; off at first.
  void OfferContextMenus(bool offer) { mOfferMenus = offer; }
  // Runs inside every popup of a menu, as the user's choice in it (host thread).
  void SetMenuChoice(std::function<void()> choice) { mMenuChoice = std::move(choice); }
  // 1 while the plug-in holds no reference to a menu or to the menu provider.
  Steinberg::int32 GetMenuRefCount() const { return mMenu.GetRefCount(); }
  Steinberg::int32 GetMenuProviderRefCount() const { return mMenus.GetRefCount(); }

private:
  class Menus final : public HostObject<Steinberg::Vst::IComponentHandler3> {
  public:
    explicit Menus(ComponentHandler& handler) : mHandler(handler) {}
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::Vst::IContextMenu* createContextMenu(Steinberg::IPlugView* view,
                                                    const Steinberg::Vst::ParamID* id) override;

  private:
    ComponentHandler& mHandler;
  };
  class Menu final : public HostObject<Steinberg::Vst::IContextMenu> {
  public:
    explicit Menu(ComponentHandler& handler) : mHandler(handler) {}
    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::int32 getItemCount() override { return 0; }
    Steinberg::tresult getItem(Steinberg::int32 index, Item& item,
                               Steinberg::Vst::IContextMenuTarget** target) override;
    Steinberg::tresult addItem(const Item& item, Steinberg::Vst::IContextMenuTarget* target) override;
    Steinberg::tresult removeItem(const Item& item,
                                  Steinberg::Vst::IContextMenuTarget* target) override;
    Steinberg::tresult popup(Steinberg::Vst::UCoord x, Steinberg::Vst::UCoord y) override;

  private:
    ComponentHandler& mHandler;
  };

  void Record(const HandlerCall& call);

  // The plug-in calls in on its UI thread while the host reads from its own.
  mutable std::mutex mMutex;
  std::vector<HandlerCall> mCalls;
  std::vector<ParameterEdit> mPendingEdits;
  Steinberg::int32 mRestartFlags = 0;
  bool mOfferMenus = false;
  std::function<void()> mMenuChoice;
  Menus mMenus{*this};
  Menu mMenu{*this};
};

}  // namespace vst3host
