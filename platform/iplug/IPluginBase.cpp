/*
 * Keeps the plug-in's configuration record, its preset slots and the byte layout of its values and
 * state. A preset chunk holds the values as doubles in index order. SerializeParams or
 * MakePresetFromNamedParams writes it, and UnserializeParams reads it back on a restore.
 * SerializeState adds a tag and the selected index. UnserializeSelection reads them back, or else
 * infers the selection by matching the current values against the presets.
 */
#include "IPluginBase.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>

namespace iplug
{

IPluginBase::IPluginBase(const Config& config)
  : IGEditorDelegate(config.mNParams)
  , mConfig(config)
  , mPresets(static_cast<size_t>(config.mNPresets))
{
}

IPluginBase::~IPluginBase() = default;

int IPluginBase::GetPluginVersion(bool decimal) const
{
  const int version = mConfig.mVendorVersion;
  if (!decimal)
    return version;
  // Major takes the bits from 16 up, while minor and bug-fix take one byte each. So 0x10003 gives
  // 1, 0 and 3, and the result is 10003.
  const int major = (version >> 16) & 0xFFFF;
  const int minor = (version >> 8) & 0xFF;
  const int bugFix = version & 0xFF;
  return major * 10000 + minor * 100 + bugFix;
}

void IPluginBase::GetPluginVersionStr(WDL_String& str) const
{
  const int version = mConfig.mVendorVersion;
  str.SetFormatted(32, "v%d.%d.%d", (version >> 16) & 0xFFFF, (version >> 8) & 0xFF,
                   version & 0xFF);
}

const char* IPluginBase::GetPresetName(int idx) const
{
  if (idx < 0 || idx >= NPresets())
    return "";
  return mPresets[static_cast<size_t>(idx)].mName.c_str();
}

bool IPluginBase::IsPresetInitialized(int idx) const
{
  return idx >= 0 && idx < NPresets() && mPresets[static_cast<size_t>(idx)].mInitialized;
}

int IPluginBase::NextEmptyPreset() const
{
  for (int i = 0; i < NPresets(); ++i)
  {
    if (!mPresets[static_cast<size_t>(i)].mInitialized)
      return i;
  }
  return -1;
}

void IPluginBase::MakeDefaultPreset(const char* name, int nPresets)
{
  for (int i = 0; i < nPresets; ++i)
  {
    // Each pass looks up the next empty slot anew, so copies land in successive slots and the loop
    // stops once all are full.
    const int slot = NextEmptyPreset();
    if (slot < 0)
      return;
    Preset& preset = mPresets[static_cast<size_t>(slot)];
    preset.mName = name ? name : "Empty";
    preset.mChunk.Clear();
    SerializeParams(preset.mChunk);
    preset.mInitialized = true;
  }
}

bool IPluginBase::MakePresetFromNamedParams(const char* name, int nParamsNamed, ...)
{
  const int slot = NextEmptyPreset();
  if (slot < 0 || nParamsNamed < 0)
    return false;

  // The values are collected locally, so nothing reaches the slot until every pair has passed.
  std::vector<double> values(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    values[static_cast<size_t>(i)] = GetParam(i)->Value();

  va_list args;
  va_start(args, nParamsNamed);
  bool valid = true;
  for (int pair = 0; pair < nParamsNamed && valid; ++pair)
  {
    const int paramIdx = va_arg(args, int);
    const IParam* pParam = GetParam(paramIdx);
    if (!pParam)
    {
      valid = false;
      break;
    }
    // The type read must match the argument as it passed through the ellipsis, so the parameter's
    // type picks int or double.
    const bool wholeNumber =
      pParam->Type() == IParam::kTypeEnum || pParam->Type() == IParam::kTypeBool;
    const double value = wholeNumber ? va_arg(args, int) : va_arg(args, double);
    // A NaN refuses the whole preset. Other values are brought into the parameter's range by
    // Constrain.
    if (std::isnan(value))
      valid = false;
    else
      values[static_cast<size_t>(paramIdx)] = pParam->Constrain(value);
  }
  va_end(args);
  if (!valid)
    return false;

  Preset& preset = mPresets[static_cast<size_t>(slot)];
  preset.mName = name ? name : "Empty";
  preset.mChunk.Clear();
  // This is the same layout as SerializeParams, so RestorePreset can read the chunk back with
  // UnserializeParams.
  for (const double value : values)
    preset.mChunk.Put(&value);
  preset.mInitialized = true;
  return true;
}

bool IPluginBase::RestorePreset(int idx)
{
  if (!IsPresetInitialized(idx))
    return false;
  if (UnserializeParams(mPresets[static_cast<size_t>(idx)].mChunk, 0) < 0)
    return false;
  // The selection changes only after the values are accepted, so a refused chunk leaves both
  // unchanged.
  mCurrentPresetIdx = idx;
  return true;
}

bool IPluginBase::SetCurrentPresetIdx(int idx)
{
  if (idx < 0 || idx >= NPresets())
    return false;
  mCurrentPresetIdx = idx;
  return true;
}

int IPluginBase::FindPresetOfCurrentValues() const
{
  for (int idx = 0; idx < NPresets(); ++idx)
  {
    const Preset& preset = mPresets[static_cast<size_t>(idx)];
    if (!preset.mInitialized)
      continue;
    bool equal = true;
    int pos = 0;
    for (int i = 0; i < NParams() && equal; ++i)
    {
      double value = 0.0;
      pos = preset.mChunk.Get(&value, pos);
      // The doubles are compared exactly. A chunk that runs out makes pos negative, and that
      // preset then counts as different.
      equal = pos >= 0 && GetParam(i)->Value() == value;
    }
    if (equal)
      return idx;
  }
  return -1;
}

bool IPluginBase::RestorePreset(const char* name)
{
  if (!name)
    return false;
  for (int i = 0; i < NPresets(); ++i)
  {
    const Preset& preset = mPresets[static_cast<size_t>(i)];
    if (preset.mInitialized && preset.mName == name)
      return RestorePreset(i);
  }
  return false;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = GetParam(i)->Value();
    chunk.Put(&value);
  }
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  // Check every value before storing any, so that a bad chunk changes nothing. Two passes
  // instead of a copy: no allocation, since a preset may be recalled on the audio thread.
  int pos = startPos;
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    // Infinity and NaN abort the first pass just as a short chunk does.
    if (pos >= 0 && !std::isfinite(value))
      pos = -1;
  }
  if (pos < 0)
    return -1;

  pos = startPos;
  // This pass reads the same positions the first pass checked, so every Get here succeeds.
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    GetParam(i)->Set(value);
  }
  OnParamReset(kPresetRecall);
  return pos;
}

bool IPluginBase::SerializeState(IByteChunk& chunk) const
{
  SerializeParams(chunk);
  chunk.PutBytes(kSelectionTag, sizeof(kSelectionTag));
  const int32_t selected = GetCurrentPresetIdx();
  chunk.Put(&selected);
  return true;
}

int IPluginBase::UnserializeState(const IByteChunk& chunk, int startPos)
{
  const int pos = UnserializeParams(chunk, startPos);
  return pos < 0 ? -1 : UnserializeSelection(chunk, pos);
}

int IPluginBase::UnserializeSelection(const IByteChunk& chunk, int pos)
{
  char tag[sizeof(kSelectionTag)] = {};
  int32_t selected = -1;
  const int tagEnd = chunk.GetBytes(tag, sizeof(tag), pos);
  const int end = tagEnd < 0 ? -1 : chunk.Get(&selected, tagEnd);
  // The bytes count as a selection only if the tag matches and the index names a made preset.
  if (end >= 0 && std::memcmp(tag, kSelectionTag, sizeof(tag)) == 0 &&
      IsPresetInitialized(selected))
  {
    mCurrentPresetIdx = selected;
    return end;
  }
  // If no preset matches the current values, the search gives -1, which max turns into 0. pos is
  // returned so the caller does not count the unrecognised bytes.
  mCurrentPresetIdx = std::max(FindPresetOfCurrentValues(), 0);
  return pos;
}

} // namespace iplug
