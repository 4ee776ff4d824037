// The edit controller (parameters, controller state, editor) and the host's component handler.
#pragma once

#include <cstddef>

#include "pluginterfaces/ibstream.h"
#include "pluginterfaces/ipluginbase.h"
#include "pluginterfaces/vsttypes.h"

namespace Steinberg {
class IPlugView;
}

namespace Steinberg::Vst {

// Category of a separate controller class (a single component does not use it).
inline constexpr const char8* kVstComponentControllerClass = "Component Controller Class";

namespace ViewType {
inline constexpr const char8* kEditor = "editor";
}

struct ParameterInfo {
  enum ParameterFlags : int32 {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16,
  };

  ParamID id;
  String128 title;  // must not be empty
  String128 shortTitle;
  String128 units;
  int32 stepCount;  // 0 continuous, 1 toggle, n: n + 1 values
  ParamValue defaultNormalizedValue;
  UnitID unitId;  // 0 = root unit
  int32 flags;
};
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260);
static_assert(offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772);
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);

enum KnobModes : KnobMode {
  kCircularMode = 0,
  kRelativCircularMode = 1,
  kLinearMode = 2,
};

// Flags of IComponentHandler::restartComponent.
enum RestartFlags : int32 {
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9,
  kKeyswitchChanged = 1 << 10,
  kParamIDMappingChanged = 1 << 11,
};

// Host side, UI thread only.
class IComponentHandler : public FUnknown {
public:
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;

  static const Uid iid;
};
inline constexpr Uid IComponentHandler::iid =
    MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

// Host side, optional.
class IComponentHandler2 : public FUnknown {
public:
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name) = 0;
  virtual tresult startGroupEdit() = 0;
  virtual tresult finishGroupEdit() = 0;

  static const Uid iid;
};
inline constexpr Uid IComponentHandler2::iid =
    MakeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

// All calls come on the UI thread.
//
// The controller's own state methods are named setControllerState and getControllerState:
// a single-component object implements IComponent too, whose setState and getState have the
// same signatures but other slots, and one definition would override both pairs.
class IEditController : public IPluginBase {
public:
  // Parameter values from the component's state bytes; no handler calls.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setControllerState(IBStream* state) = 0;
  virtual tresult getControllerState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                        String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string,
                                        ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  // From the host: updates the value and the editor, never calls performEdit.
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  // May be null; a handler that is kept is addRef'd.
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  // For ViewType::kEditor a new view with one reference for the host, else null.
  virtual IPlugView* createView(FIDString name) = 0;

  static const Uid iid;
};
inline constexpr Uid IEditController::iid =
    MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

// Optional; each method answers kResultFalse when unsupported.
class IEditController2 : public FUnknown {
public:
  virtual tresult setKnobMode(KnobMode mode) = 0;
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;

  static const Uid iid;
};
inline constexpr Uid IEditController2::iid =
    MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

}  // namespace Steinberg::Vst
