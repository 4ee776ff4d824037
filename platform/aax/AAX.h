#pragma once

#include <cstdint>

// The basic types and result codes shared by the AAX host's interfaces, the description
// wrappers around them and the framework's AAX wrapper.

using AAX_Result = int32_t;
using AAX_CBoolean = uint8_t;
// Four-character codes, first character in the most significant byte.
using AAX_CTypeID = uint32_t;
using AAX_CPropertyValue = int32_t;
// A field of a component's render context; field i is slot i of the context (see
// AAX_CRenderProc).
using AAX_CFieldIndex = int32_t;
using AAX_CProcPtrID = uint32_t;

enum AAX_EError : AAX_Result
{
  AAX_SUCCESS = 0,
  // A call that succeeded with the answer "no" (ACFCanUnloadNow while objects are alive).
  AAX_FALSE = 1,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_ARGUMENT = -20101,
  AAX_ERROR_NO_INTERFACE = -20102,
  AAX_ERROR_NOT_REGISTERED = -20103,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20104,
  // A state chunk that the instance cannot take (too short, a value that is no number).
  AAX_ERROR_INVALID_CHUNK = -20105,
  // Stem formats of no component that the effect's description offers.
  AAX_ERROR_UNSUPPORTED_STEM_FORMAT = -20106,
};

// The name of a result code above, or nullptr for any other value.
const char* AAX_ResultName(AAX_Result result);

// Version of these interfaces, as ACFGetSDKVersion reports it: major in the upper 16 bits.
constexpr uint64_t kAAX_SDKVersion = 0x00010000;

// A procedure handed to the host under a procedure id; the host converts it back to the type
// that the id stands for (AAX_CreateEffectParametersProc, AAX_CreateEffectGUIProc).
using AAX_CProcPtr = void (*)();

// A render call for nContexts instances of one component. Each context is an array of
// pointer-sized slots, one per field that the component declared, at the field's index; every
// slot points at the field's data (for audio, the array of channel buffers; for a data-in
// port, the latest packet posted to it).
using AAX_CRenderProc = void (*)(void* const* const contexts[], int32_t nContexts);
