/*
 * Turns any non-success result, AAX_FALSE included, into a logged and thrown ResultError.
 */
#include "AAX_CheckedResult.h"

#include "AAX_CHostServices.h"
#include "AAX_Exception.h"

AAX_CheckedResult& AAX_CheckedResult::operator=(AAX_Result result)
{
  if (result != AAX_SUCCESS)
  {
    const AAX::Exception::ResultError error(result);
    AAX_CHostServices::Trace("AAX_CheckedResult - throwing %s", error.what());
    throw error;
  }
  return *this;
}
