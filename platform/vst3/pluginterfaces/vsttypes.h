// Basic types of the Vst namespace.
#pragma once

#include "pluginterfaces/funknown.h"

namespace Steinberg::Vst {

using TChar = char16;
using String128 = TChar[128];  // null-terminated UTF-16, at most 127 characters
using CString = const char8*;

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using UnitID = int32;
using ProgramListID = int32;
using KnobMode = int32;
using CtrlNumber = int16;

using ParamID = uint32;
using ParamValue = double;
using SampleRate = double;
using TSamples = int64;
using TQuarterNotes = double;
using Sample32 = float;
using Sample64 = double;

using Speaker = uint64;
using SpeakerArrangement = uint64;

// Plug-ins use parameter ids 0 .. kMaxParamId; the ids above are reserved for hosts.
inline constexpr ParamID kNoParamId = 0xFFFFFFFF;
inline constexpr ParamID kMaxParamId = 0x7FFFFFFF;

static_assert(sizeof(String128) == 256);

}  // namespace Steinberg::Vst
