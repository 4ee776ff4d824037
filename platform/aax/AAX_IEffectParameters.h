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
// before the instance's component renders for it; Uninitialize before the last Release.
class AAX_IEffectParameters : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0xC71E4A58, 0x0E95473B, 0xA3D61F82, 0x5B08C9E7}};

  virtual AAX_Result Initialize(IACFUnknown* pController) = 0;
  virtual AAX_Result Uninitialize() = 0;
  virtual AAX_Result GetNumberOfParameters(int32_t* pNumParameters) const = 0;
  virtual AAX_Result GetParameterInfo(int32_t index, AAX_ParameterInfo* pInfo) const = 0;

protected:
  ~AAX_IEffectParameters() = default;
};

// The procedure registered under AAX_eProcPtrID_CreateEffectParameters: a new instance, or
// nullptr when none could be made.
using AAX_CreateEffectParametersProc = AAX_IEffectParameters* (*)();
