#pragma once

#include <cstdint>

#include "ACFUnknown.h"

// Failed checks and log messages of the library, handed to the host's services
// (AAX_IACFHostServices) of the host call in progress on this thread; nothing happens when the
// host offered none.
//
//   AAX_CHostServices::Set(pUnkHost);   // at the start of a host call
//   AAX_ASSERT(err == AAX_SUCCESS);     // reports "err == AAX_SUCCESS" when it fails
//   AAX_CHostServices::Set(nullptr);    // before returning to the host
class AAX_CHostServices
{
public:
  // Takes the services that pUnkHost offers (nothing for null or none), giving back the ones
  // held before.
  static void Set(IACFUnknown* pUnkHost);
  static void HandleAssertFailure(const char* file, int line, const char* note, int32_t flags);
  // A printf-style message; cut at 1023 characters.
  static void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

// Every failed check hands these flags to the host.
constexpr int32_t kAAX_AssertFlags = 1;

// Reports the condition's text with the file and line when it is false; never stops the
// program.
#define AAX_ASSERT(condition)                                                                  \
  do                                                                                           \
  {                                                                                            \
    if (!(condition))                                                                          \
      AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__, #condition, kAAX_AssertFlags); \
  } while (false)
