// IPlugVST3: the component's state (the parameter values and the selected preset) and the
// controller's (host bypass and selected preset), as hosts save and restore them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "IPlugVST3.h"

using namespace Steinberg;

namespace iplug
{

namespace
{

constexpr int kBypassByte = sizeof(IPlugVST3::kControllerStateTag);
constexpr int kPresetBytes = kBypassByte + 1;

// Reads until numBytes have arrived or the stream has no more; returns the bytes read.
int32 ReadFully(IBStream* stream, uint8* dest, int32 numBytes)
{
  int32 total = 0;
  while (total < numBytes)
  {
    int32 read = 0;
    if (stream->read(dest + total, numBytes - total, &read) != kResultOk || read <= 0)
      break;
    total += std::min(read, numBytes - total);
  }
  return total;
}

bool WriteFully(IBStream* stream, const void* data, int32 numBytes)
{
  int32 written = 0;
  return stream->write(const_cast<void*>(data), numBytes, &written) == kResultOk &&
         written == numBytes;
}

} // namespace

bool IPlugVST3::ReadComponentState(IBStream* state, IByteChunk& chunk)
{
  if (!state)
    return false;
  const int32 values = NParams() * static_cast<int32>(sizeof(double));
  chunk.Resize(StateSize());
  const int32 read = ReadFully(state, chunk.GetData(), StateSize());
  if (read < values)
    return false;
  chunk.Resize(read);
  for (int pos = 0; pos < values;)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (!std::isfinite(value))
      return false;
  }
  return true;
}

void IPlugVST3::LeaveUnread(IBStream* state, const IByteChunk& chunk, int stateEnd)
{
  const int64 beyond = chunk.Size() - stateEnd;
  if (beyond > 0)
    state->seek(-beyond, IBStream::kIBSeekCur, nullptr);
}

// ---- Component ----

tresult IPlugVST3::setState(IBStream* state)
{
  IByteChunk chunk;
  if (!ReadComponentState(state, chunk))
    return kResultFalse;
  const RestoreScope restore(mRestoring);
  const int stateEnd = UnserializeState(chunk, 0);
  if (stateEnd < 0)
    return kResultFalse;
  LeaveUnread(state, chunk, stateEnd);
  MarkValuesOfSelection();
  return kResultOk;
}

tresult IPlugVST3::getState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  IByteChunk chunk;
  SerializeState(chunk);
  return WriteFully(state, chunk.GetData(), chunk.Size()) ? kResultOk : kResultFalse;
}

// ---- Controller ----

// The same bytes as the component's setState, for the controller side: values, selection and
// editor, no parameter handler (the component's restore has run it, or the next block will).
tresult IPlugVST3::setComponentState(IBStream* state)
{
  IByteChunk chunk;
  if (!ReadComponentState(state, chunk))
    return kResultFalse;
  const RestoreScope restore(mRestoring);
  int pos = 0;
  for (int i = 0; i < NParams(); ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    IParam* pParam = GetParam(i);
    if (pParam->Constrain(value) == pParam->Value())
      continue;
    pParam->Set(value);
    SendParameterValueFromDelegate(i, pParam->GetNormalized(), true);
  }
  LeaveUnread(state, chunk, UnserializeSelection(chunk, pos));
  MarkValuesOfSelection();
  return kResultOk;
}

tresult IPlugVST3::setControllerState(IBStream* state)
{
  if (!state)
    return kResultFalse;
  uint8 bytes[kControllerStateSize + 1] = {};
  if (ReadFully(state, bytes, kControllerStateSize + 1) != kControllerStateSize ||
      std::memcmp(bytes, kControllerStateTag, sizeof(kControllerStateTag)) != 0 ||
      bytes[kBypassByte] > 1)
    return kResultFalse;
  uint32 presetIdx = 0;
  for (int i = 3; i >= 0; --i)
    presetIdx = (presetIdx << 8) | bytes[kPresetBytes + i];
  const int selected = static_cast<int>(static_cast<int32>(presetIdx));
  const RestoreScope restore(mRestoring);
  const int shownBefore = GetCurrentPresetIdx();
  if (HasPresetList() ? !SetCurrentPresetIdx(selected) : selected != 0)
    return kResultFalse;
  SetBypassed(bytes[kBypassByte] == 1);
  MarkValuesOfSelection();
  // A host that read the values before this state came has the selection of the component
  // state: it is told to read again, after it has finished restoring.
  if (selected != shownBefore)
    RequestRestartAtIdle(Vst::kParamValuesChanged);
  return kResultOk;
}

tresult IPlugVST3::getControllerState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  uint8 bytes[kControllerStateSize] = {};
  std::memcpy(bytes, kControllerStateTag, sizeof(kControllerStateTag));
  bytes[kBypassByte] = IsBypassed() ? 1 : 0;
  const auto presetIdx = static_cast<uint32>(HasPresetList() ? GetCurrentPresetIdx() : 0);
  for (int i = 0; i < 4; ++i)
    bytes[kPresetBytes + i] = static_cast<uint8>(presetIdx >> (8 * i));
  return WriteFully(state, bytes, kControllerStateSize) ? kResultOk : kResultFalse;
}

} // namespace iplug
