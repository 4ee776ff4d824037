/*
 * Keeps, per thread, the host's diagnostic services for the host call in progress. It forwards
 * failed checks and formatted log messages to them, and does nothing when none are held. Set must
 * bracket each host call so that the held reference is given back.
 */
#include "AAX_CHostServices.h"

#include <cstdarg>
#include <cstdio>

#include "AAX_IACFHostServices.h"

namespace
{
// One reference, or nullptr. Per thread, because each host call brings its own host object.
thread_local AAX_IACFHostServices* tServices = nullptr;
} // namespace

void AAX_CHostServices::Set(IACFUnknown* pUnkHost)
{
  void* pServices = nullptr;
  // A failed query leaves no services, even if the output was written.
  if (pUnkHost && pUnkHost->QueryInterface(AAX_IACFHostServices::kIID, &pServices) != AAX_SUCCESS)
    pServices = nullptr;
  if (tServices)
    tServices->Release();
  tServices = static_cast<AAX_IACFHostServices*>(pServices);
}

void AAX_CHostServices::HandleAssertFailure(const char* file, int line, const char* note,
                                            int32_t flags)
{
  if (tServices)
    tServices->HandleAssertFailure(file, line, note, flags);
}

void AAX_CHostServices::Trace(const char* format, ...)
{
  if (!tServices)
    return;
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  tServices->Trace(message);
}
