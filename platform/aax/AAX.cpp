/*
 * Maps each named result code to its own spelling for logs and exception text; any other value
 * gives nullptr, which callers test before formatting.
 */
#include "AAX.h"

const char* AAX_ResultName(AAX_Result result)
{
  switch (result)
  {
    case AAX_SUCCESS: return "AAX_SUCCESS";
    case AAX_FALSE: return "AAX_FALSE";
    case AAX_ERROR_NULL_OBJECT: return "AAX_ERROR_NULL_OBJECT";
    case AAX_ERROR_INVALID_ARGUMENT: return "AAX_ERROR_INVALID_ARGUMENT";
    case AAX_ERROR_NO_INTERFACE: return "AAX_ERROR_NO_INTERFACE";
    case AAX_ERROR_NOT_REGISTERED: return "AAX_ERROR_NOT_REGISTERED";
    case AAX_ERROR_UNKNOWN_EXCEPTION: return "AAX_ERROR_UNKNOWN_EXCEPTION";
    case AAX_ERROR_INVALID_CHUNK: return "AAX_ERROR_INVALID_CHUNK";
    case AAX_ERROR_UNSUPPORTED_STEM_FORMAT: return "AAX_ERROR_UNSUPPORTED_STEM_FORMAT";
    // Unnamed codes land here, so a caller must not print the result unchecked.
    default: return nullptr;
  }
}
