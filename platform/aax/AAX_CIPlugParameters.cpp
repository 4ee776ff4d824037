/*
 * Holds the host's controller from Initialize to Uninitialize and runs the plug-in's set-up once
 * the controller is in place.
 */
#include "AAX_CIPlugParameters.h"

namespace iplug
{

AAX_Result AAX_CIPlugParameters::Initialize(IACFUnknown* pController)
{
  mController = ACFInterfacePtr<AAX_IACFController>(pController);
  if (!mController)
    return AAX_ERROR_NULL_OBJECT;
  try
  {
    return EffectInit();
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

AAX_Result AAX_CIPlugParameters::Uninitialize()
{
  mController.Reset();
  return AAX_SUCCESS;
}

} // namespace iplug
