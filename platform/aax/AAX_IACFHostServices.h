#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// The host's diagnostic services: where a library's failed checks and log messages go.
class AAX_IACFHostServices : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x52E8A0C7, 0x1D3F4B96, 0x8C27E5A1, 0x0B6D9F34}};

  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note,
                                         int32_t flags) = 0;
  virtual AAX_Result Trace(const char* message) = 0;

protected:
  ~AAX_IACFHostServices() = default;
};
