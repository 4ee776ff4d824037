#include "AAX_Exception.h"

#include <cstdio>

namespace AAX::Exception
{

// Builds the message once into a fixed buffer, so what() does no formatting.
ResultError::ResultError(AAX_Result result) : mResult(result)
{
  if (const char* name = AAX_ResultName(result))
    std::snprintf(mText, sizeof(mText), "%s (%d)", name, static_cast<int>(result));
  else
    std::snprintf(mText, sizeof(mText), "AAX result %d", static_cast<int>(result));
}

} // namespace AAX::Exception
