#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "ACFUnknown.h"

// The host's side of one effect instance: what it runs at, and where the instance reports its
// latency and posts the packets that its render contexts receive.
class AAX_IACFController : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x9F0B7D24, 0x36A84C1E, 0xB5E2908D, 0x71C4A3F6}};

  virtual AAX_Result GetSampleRate(float* pSampleRate) = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* pFormat) = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* pFormat) = 0;
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  // Copies size bytes for the data-in port at field; every render context of the instance
  // points at the latest packet from then on.
  virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* pData, uint32_t size) = 0;

protected:
  ~AAX_IACFController() = default;
};
