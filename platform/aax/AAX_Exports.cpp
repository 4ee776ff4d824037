/*
 * Implements the library's exported entry points. Registration runs the plug-in's description with
 * host services bound to the thread, and turns every exception into a result code. The other entry
 * points answer with fixed results or the live-object count.
 */
#include "AAX_Exports.h"

#include "AAX_CHostServices.h"
#include "AAX_CModuleObject.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"

namespace
{

AAX_Result AAXRegisterPlugin(IACFUnknown* pUnkHost)
{
  try
  {
    AAX_VCollection collection(pUnkHost);
    const AAX_Result result = DescribeAAXEffects(&collection);
    if (result != AAX_SUCCESS)
      throw AAX::Exception::ResultError(result);
    return AAX_SUCCESS;
  }
  catch (const AAX::Exception::ResultError& error)
  {
    AAX_CHostServices::Trace("AAXRegisterPlugin exception caught: %s", error.what());
    return error.Result();
  }
  catch (const std::exception& error)
  {
    AAX_CHostServices::Trace("AAXRegisterPlugin exception caught: %s", error.what());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  catch (...)
  {
    AAX_CHostServices::Trace("AAXRegisterPlugin exception caught: %s", "unknown exception");
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

} // namespace

AAX_Result ACFStartup(IACFUnknown*)
{
  return AAX_SUCCESS;
}

AAX_Result ACFShutdown(IACFUnknown*)
{
  return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin(IACFUnknown* pUnkHost)
{
  // Services are cleared afterwards on every path, because AAXRegisterPlugin catches everything
  // and always returns.
  AAX_CHostServices::Set(pUnkHost);
  const AAX_Result result = AAXRegisterPlugin(pUnkHost);
  AAX_CHostServices::Set(nullptr);
  return result;
}

AAX_Result ACFRegisterComponent(IACFUnknown*, uint32_t, IACFUnknown** ppComponent)
{
  if (ppComponent)
    *ppComponent = nullptr;
  return AAX_ERROR_NOT_REGISTERED;
}

AAX_Result ACFGetClassFactory(IACFUnknown*, const acfIID*, const acfIID*, void** ppOut)
{
  if (ppOut)
    *ppOut = nullptr;
  return AAX_ERROR_NOT_REGISTERED;
}

AAX_Result ACFCanUnloadNow(IACFUnknown*)
{
  // Any live instance or editor keeps the library loaded.
  return AAX_CModuleObject::NumAlive() == 0 ? AAX_SUCCESS : AAX_FALSE;
}

AAX_Result ACFGetSDKVersion(uint64_t* pVersion)
{
  if (!pVersion)
    return AAX_ERROR_INVALID_ARGUMENT;
  *pVersion = kAAX_SDKVersion;
  return AAX_SUCCESS;
}
