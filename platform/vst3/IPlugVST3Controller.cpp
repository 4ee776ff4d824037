// IPlugVST3: the edit controller's parameters as hosts see them, host values and programs, and
// the unit with its program list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

#include "IPlugVST3.h"
#include "IPlugVST3View.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;

namespace iplug
{

namespace
{

// Hosts that keep normalised values in single precision round them to the nearest float:
// at most half a float unit (2^-25 near 1) away from the value they meant. A value this close
// to a step of the parameter is taken as that step.
constexpr double kSinglePrecisionTolerance = 4.0 / (1 << 24);

void ToString128(const char* utf8, Vst::String128 dest)
{
  ConvertUtf8ToUtf16(utf8 ? utf8 : "", dest, 128);
}

} // namespace

double IPlugVST3::HostPlainValue(const IParam& param, double normalized)
{
  const double clamped = std::clamp(normalized, 0.0, 1.0);
  const double plain = param.FromNormalized(clamped);
  const double step = param.GetStep();
  const double onStep = param.Constrain(std::round(plain / step) * step);
  if (std::fabs(param.ToNormalized(onStep) - clamped) <= kSinglePrecisionTolerance)
    return onStep;
  return plain;
}

// IDs below NParams() are the plug-in's own parameters. Past those come the bypass parameter and,
// only when a preset list exists, the preset parameter. Every other ID is refused by the
// host-facing methods below.
bool IPlugVST3::IsKnownParamId(Vst::ParamID id) const
{
  return id < static_cast<Vst::ParamID>(NParams()) || id == kBypassParamId ||
         (id == kPresetParamId && HasPresetList());
}

// Spreads the presets evenly over 0..1. With 5 presets, last is 4, so 0.6 becomes lround(2.4),
// which is 2. With no presets, last is -1, and the outer clamp to 0..max(last, 0) forces index 0.
int IPlugVST3::PresetFromNormalized(double normalized) const
{
  const int last = NPresets() - 1;
  return std::clamp(static_cast<int>(std::lround(std::clamp(normalized, 0.0, 1.0) * last)), 0,
                    std::max(last, 0));
}

// The inverse of PresetFromNormalized. With 5 presets, index 2 gives 2/4 = 0.5. With one preset or
// none there is no spread, so the result is 0.
double IPlugVST3::NormalizedFromPreset(int presetIdx) const
{
  const int last = NPresets() - 1;
  return last > 0 ? std::clamp(static_cast<double>(presetIdx) / last, 0.0, 1.0) : 0.0;
}

// Reselecting the current preset restores it again only if some parameter has moved since it was
// chosen. A false result tells callers that nothing changed, so they skip the restart request.
bool IPlugVST3::RecallProgram(int presetIdx)
{
  if (presetIdx == GetCurrentPresetIdx() && !ValuesMovedSinceSelection())
    return false;
  if (!RestorePreset(presetIdx))
    return false;
  // Snapshots the restored values, so later moves can be told apart from the preset itself.
  MarkValuesOfSelection();
  return true;
}

bool IPlugVST3::SelectProgram(int presetIdx)
{
  // mRestoring is held for the whole recall, unconditionally. This is the path used off the audio
  // thread.
  const RestoreScope restore(mRestoring);
  return RecallProgram(presetIdx);
}

void IPlugVST3::SelectProgramFromBlock(int presetIdx)
{
  // On the audio thread the scope is taken only if it is free. Otherwise the index is parked in
  // mDeferredProgram, and ApplyParameterChanges picks it up at the start of the next block. A
  // later request overwrites an earlier parked one.
  const RestoreScope restore(mRestoring, RestoreScope::kIfFree);
  if (!restore.Holds())
  {
    mDeferredProgram.store(presetIdx, std::memory_order_relaxed);
    return;
  }
  if (RecallProgram(presetIdx))
    RequestRestartAtIdle(Vst::kParamValuesChanged);
}

void IPlugVST3::MarkValuesOfSelection()
{
  for (int i = 0; i < NParams(); ++i)
    mValuesOfSelection[static_cast<size_t>(i)] = GetParam(i)->GetNormalized();
}

bool IPlugVST3::ValuesMovedSinceSelection() const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double moved = GetParam(i)->GetNormalized() - mValuesOfSelection[static_cast<size_t>(i)];
    // The tolerance keeps a host's single-precision round trip from counting as an edit.
    if (std::fabs(moved) > kSinglePrecisionTolerance)
      return true;
  }
  return false;
}

// One extra parameter for bypass, plus one more for the preset when a preset list exists.
int32 IPlugVST3::getParameterCount() { return NParams() + (HasPresetList() ? 2 : 1); }

tresult IPlugVST3::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
  if (paramIndex < 0 || paramIndex >= getParameterCount())
    return kResultFalse;
  // Clearing the struct leaves units and any unset strings empty, and the other fields zero.
  std::memset(&info, 0, sizeof(info));
  info.unitId = Vst::kRootUnitId;

  if (paramIndex == NParams())
  {
    info.id = kBypassParamId;
    ToString128(kBypassParamTitle, info.title);
    ToString128(kBypassParamTitle, info.shortTitle);
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = Vst::ParameterInfo::kCanAutomate | Vst::ParameterInfo::kIsBypass;
    return kResultOk;
  }
  if (paramIndex == NParams() + 1)
  {
    // Not offered for automation: a host that records or replays it would recall presets over
    // the values it restores.
    info.id = kPresetParamId;
    ToString128(kPresetParamTitle, info.title);
    ToString128(kPresetParamTitle, info.shortTitle);
    // A list of N presets has N - 1 steps between its first and last entries.
    info.stepCount = NPresets() - 1;
    info.defaultNormalizedValue = 0.0;
    info.flags = Vst::ParameterInfo::kIsProgramChange | Vst::ParameterInfo::kIsList;
    return kResultOk;
  }

  const IParam& param = *GetParam(paramIndex);
  // Enum and bool parameters are shown by hosts as lists of their display strings.
  const bool isList = param.Type() == IParam::kTypeEnum || param.Type() == IParam::kTypeBool;
  info.id = static_cast<Vst::ParamID>(paramIndex);
  ToString128(param.GetName(), info.title);
  ToString128(param.GetName(), info.shortTitle);
  ToString128(param.GetLabel(), info.units);
  // For example, a range of 10 with a step of 0.5 gives 20 steps. A stepCount of 0 marks a
  // continuous parameter.
  info.stepCount =
    param.GetStepped() ? static_cast<int32>(std::lround(param.GetRange() / param.GetStep())) : 0;
  info.defaultNormalizedValue = param.GetDefault(true);
  info.flags = (param.GetCanAutomate() ? Vst::ParameterInfo::kCanAutomate : 0) |
               (isList ? Vst::ParameterInfo::kIsList : 0);
  return kResultOk;
}

tresult IPlugVST3::getParamStringByValue(Vst::ParamID id, Vst::ParamValue valueNormalized,
                                         Vst::String128 string)
{
  if (!string)
    return kInvalidArgument;
  // The string is emptied before any check, so a caller that gets kResultFalse still reads an
  // empty string.
  string[0] = 0;
  if (!IsKnownParamId(id) || !std::isfinite(valueNormalized))
    return kResultFalse;

  if (id == kBypassParamId)
    ToString128(valueNormalized >= 0.5 ? "On" : "Off", string);
  else if (id == kPresetParamId)
    ToString128(GetPresetName(PresetFromNormalized(valueNormalized)), string);
  else
  {
    const IParam& param = *GetParam(static_cast<int>(id));
    WDL_String display;
    // The value is snapped the same way setParamNormalized does, so the text matches what the
    // parameter would keep.
    param.GetDisplay(HostPlainValue(param, valueNormalized), false, display);
    ToString128(display.Get(), string);
  }
  return kResultTrue;
}

tresult IPlugVST3::getParamValueByString(Vst::ParamID id, Vst::TChar* string,
                                         Vst::ParamValue& valueNormalized)
{
  if (!string)
    return kInvalidArgument;
  if (!IsKnownParamId(id))
    return kResultFalse;
  const std::string text = ConvertUtf16ToUtf8(string, 128);

  if (id == kBypassParamId)
  {
    // The bypass text is compared without regard to case, so "on" and "OFF" are accepted. Any
    // other text fails.
    const bool on = strcasecmp(text.c_str(), "On") == 0;
    if (!on && strcasecmp(text.c_str(), "Off") != 0)
      return kResultFalse;
    valueNormalized = on ? 1.0 : 0.0;
    return kResultTrue;
  }
  if (id == kPresetParamId)
  {
    for (int i = 0; i < NPresets(); ++i)
    {
      // Preset names must match exactly and by case. With duplicate names, the first preset wins.
      if (text == GetPresetName(i))
      {
        valueNormalized = NormalizedFromPreset(i);
        return kResultTrue;
      }
    }
    return kResultFalse;
  }
  const IParam& param = *GetParam(static_cast<int>(id));
  double plain = 0.0;
  if (!param.TryStringToValue(text.c_str(), plain))
    return kResultFalse;
  valueNormalized = param.ToNormalized(plain);
  return kResultTrue;
}

Vst::ParamValue IPlugVST3::normalizedParamToPlain(Vst::ParamID id, Vst::ParamValue valueNormalized)
{
  if (!IsKnownParamId(id) || !std::isfinite(valueNormalized))
    return 0.0;
  if (id == kBypassParamId)
    return valueNormalized >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return PresetFromNormalized(valueNormalized);
  return HostPlainValue(*GetParam(static_cast<int>(id)), valueNormalized);
}

Vst::ParamValue IPlugVST3::plainParamToNormalized(Vst::ParamID id, Vst::ParamValue plainValue)
{
  if (!IsKnownParamId(id) || !std::isfinite(plainValue))
    return 0.0;
  if (id == kBypassParamId)
    return plainValue >= 0.5 ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return NormalizedFromPreset(static_cast<int>(std::lround(plainValue)));
  return GetParam(static_cast<int>(id))->ToNormalized(plainValue);
}

Vst::ParamValue IPlugVST3::getParamNormalized(Vst::ParamID id)
{
  if (!IsKnownParamId(id))
    return 0.0;
  if (id == kBypassParamId)
    return IsBypassed() ? 1.0 : 0.0;
  if (id == kPresetParamId)
    return NormalizedFromPreset(GetCurrentPresetIdx());
  return GetParam(static_cast<int>(id))->GetNormalized();
}

tresult IPlugVST3::setParamNormalized(Vst::ParamID id, Vst::ParamValue value)
{
  if (!IsKnownParamId(id))
    return kInvalidArgument;
  if (!std::isfinite(value))
    return kInvalidArgument;

  if (id == kBypassParamId)
    SetBypassed(value >= 0.5);
  else if (id == kPresetParamId)
  {
    // Hosts choose a program from inside their own preset handling, under a lock that their
    // restartComponent takes again (Ardour 7 deadlocks): the request waits for the idle
    // timer, as one from inside process() does.
    if (SelectProgram(PresetFromNormalized(value)))
      RequestRestartAtIdle(Vst::kParamValuesChanged);
  }
  else
  {
    IParam& param = *GetParam(static_cast<int>(id));
    param.Set(HostPlainValue(param, value));
    // The normalised value is read back after Set, so the value sent on is the one the parameter
    // kept after step snapping.
    SendParameterValueFromDelegate(static_cast<int>(id), param.GetNormalized(), true);
  }
  return kResultTrue;
}

IPlugView* IPlugVST3::createView(FIDString name)
{
  // A view is created only for the editor view type, and only when mMakeGraphicsFunc is set.
  if (!name || std::strcmp(name, Vst::ViewType::kEditor) != 0 || !mMakeGraphicsFunc)
    return nullptr;
  return new IPlugVST3View(*this);
}

// ---- IProcessContextRequirements ----

uint32 IPlugVST3::getProcessContextRequirements() { return 0; }

// ---- IUnitInfo ----

int32 IPlugVST3::getUnitCount() { return 1; }

tresult IPlugVST3::getUnitInfo(int32 unitIndex, Vst::UnitInfo& info)
{
  if (unitIndex != 0)
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = Vst::kRootUnitId;
  info.parentUnitId = Vst::kNoParentUnitId;
  ToString128("Root", info.name);
  // The program list's ID reuses kPresetParamId. getProgramListInfo and getProgramName check for
  // that same ID.
  info.programListId =
    HasPresetList() ? static_cast<Vst::ProgramListID>(kPresetParamId) : Vst::kNoProgramListId;
  return kResultTrue;
}

int32 IPlugVST3::getProgramListCount() { return HasPresetList() ? 1 : 0; }

tresult IPlugVST3::getProgramListInfo(int32 listIndex, Vst::ProgramListInfo& info)
{
  if (listIndex != 0 || !HasPresetList())
    return kInvalidArgument;
  std::memset(&info, 0, sizeof(info));
  info.id = static_cast<Vst::ProgramListID>(kPresetParamId);
  ToString128(kProgramListName, info.name);
  info.programCount = NPresets();
  return kResultTrue;
}

tresult IPlugVST3::getProgramName(Vst::ProgramListID listId, int32 programIndex,
                                  Vst::String128 name)
{
  if (!name || listId != static_cast<Vst::ProgramListID>(kPresetParamId) || programIndex < 0 ||
      programIndex >= NPresets())
    return kInvalidArgument;
  ToString128(GetPresetName(programIndex), name);
  return kResultTrue;
}

tresult IPlugVST3::getProgramInfo(Vst::ProgramListID listId, int32 programIndex,
                                  Vst::CString attributeId, Vst::String128 attributeValue)
{
  (void)listId;
  (void)programIndex;
  (void)attributeId;
  (void)attributeValue;
  return kResultFalse;
}

tresult IPlugVST3::hasProgramPitchNames(Vst::ProgramListID listId, int32 programIndex)
{
  (void)listId;
  (void)programIndex;
  return kResultFalse;
}

tresult IPlugVST3::getProgramPitchName(Vst::ProgramListID listId, int32 programIndex,
                                       int16 midiPitch, Vst::String128 name)
{
  (void)listId;
  (void)programIndex;
  (void)midiPitch;
  (void)name;
  return kResultFalse;
}

Vst::UnitID IPlugVST3::getSelectedUnit() { return Vst::kRootUnitId; }

tresult IPlugVST3::selectUnit(Vst::UnitID unitId)
{
  (void)unitId;
  // There is only the root unit, so any selection is accepted and getSelectedUnit keeps returning
  // the root.
  return kResultTrue;
}

tresult IPlugVST3::getUnitByBus(Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                int32 channel, Vst::UnitID& unitId)
{
  (void)type;
  (void)dir;
  (void)busIndex;
  (void)channel;
  (void)unitId;
  return kResultFalse;
}

tresult IPlugVST3::setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data)
{
  (void)listOrUnitId;
  (void)programIndex;
  (void)data;
  return kNotImplemented;
}

} // namespace iplug
