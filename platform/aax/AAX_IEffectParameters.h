#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// One parameter of an effect instance as the host shows it: plain values.
struct AAX_ParameterInfo
{
  char mName[64];
  double mMin;
  double mMax;
  double mDefault;
};

// An effect instance as the host holds it, from the procedure registered under
// AAX_eProcPtrID_CreateEffectParameters. The host owns the reference that creation gives it.
//
// Calling order: Initialize with the host's controller (an object offering AAX_IACFController)
// before the instance's component renders for it; Uninitialize before the last Release. The
// host's parameter updates and chunks come on its user-interface thread, at any time between
// creation and the last Release, also while the instance renders.
class AAX_IEffectParameters : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0xC71E4A58, 0x0E95473B, 0xA3D61F82, 0x5B08C9E7}};

  // Sets the instance up for the sample rate and the stem formats that the controller gives.
  // AAX_ERROR_UNSUPPORTED_STEM_FORMAT when the formats are those of no component that the
  // effect's description offers; the instance then renders silence until an Initialize
  // succeeds.
  virtual AAX_Result Initialize(IACFUnknown* pController) = 0;
  virtual AAX_Result Uninitialize() = 0;
  virtual AAX_Result GetNumberOfParameters(int32_t* pNumParameters) const = 0;
  virtual AAX_Result GetParameterInfo(int32_t index, AAX_ParameterInfo* pInfo) const = 0;
  // The host's new value of parameter index (its automation, a control surface), normalised
  // to 0..1 (values outside are taken as the nearest end). AAX_ERROR_INVALID_ARGUMENT for an
  // index out of range or a value that is no number.
  virtual AAX_Result UpdateParameterNormalizedValue(int32_t index, double normalizedValue) = 0;
  // The instance's state as one chunk of bytes, which the host saves with a session and hands
  // back to SetChunk. GetChunk fills pData, which holds size bytes, at least GetChunkSize's
  // (AAX_ERROR_INVALID_ARGUMENT otherwise).
  virtual AAX_Result GetChunkSize(uint32_t* pSize) const = 0;
  virtual AAX_Result GetChunk(void* pData, uint32_t size) const = 0;
  // Restores a chunk of size bytes; bytes after the state that GetChunk wrote are not read.
  // AAX_ERROR_INVALID_CHUNK, nothing changed, for a chunk that is too short or holds a value
  // that is no number.
  virtual AAX_Result SetChunk(const void* pData, uint32_t size) = 0;

protected:
  ~AAX_IEffectParameters() = default;
};

// The procedure registered under AAX_eProcPtrID_CreateEffectParameters: a new instance, or
// nullptr when none could be made.
using AAX_CreateEffectParametersProc = AAX_IEffectParameters* (*)();
