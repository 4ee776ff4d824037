// The host's context menu for a parameter under the pointer in a plug-in's view.
#pragma once

#include <cstddef>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

class IContextMenuTarget;

// Coordinates relative to the view's top left corner, in pixels.
using UCoord = int32;

struct IContextMenuItem {
  enum Flags : int32 {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator,
  };

  String128 name;
  int32 tag;
  int32 flags;
};
static_assert(sizeof(IContextMenuItem) == 264);
static_assert(offsetof(IContextMenuItem, tag) == 256 && offsetof(IContextMenuItem, flags) == 260);

// Host side; the plug-in releases the menu when it is done with it.
class IContextMenu : public FUnknown {
public:
  using Item = IContextMenuItem;

  virtual int32 getItemCount() = 0;
  virtual tresult getItem(int32 index, Item& item, IContextMenuTarget** target) = 0;
  virtual tresult addItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult removeItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult popup(UCoord x, UCoord y) = 0;

  static const Uid iid;
};
inline constexpr Uid IContextMenu::iid = MakeUid(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);

// Plug-in side, for items the plug-in adds to a host's menu.
class IContextMenuTarget : public FUnknown {
public:
  virtual tresult executeMenuItem(int32 tag) = 0;

  static const Uid iid;
};
inline constexpr Uid IContextMenuTarget::iid =
    MakeUid(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);

// Host side, optional: query the component handler for it. UI thread, with a view open.
class IComponentHandler3 : public FUnknown {
public:
  // The host's menu for parameter *paramId (a generic menu for null); null when the host
  // offers none.
  virtual IContextMenu* createContextMenu(IPlugView* plugView, const ParamID* paramId) = 0;

  static const Uid iid;
};
inline constexpr Uid IComponentHandler3::iid =
    MakeUid(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);

}  // namespace Steinberg::Vst
