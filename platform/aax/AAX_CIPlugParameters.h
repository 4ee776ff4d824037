#pragma once

#include "AAX_CModuleObject.h"
#include "AAX_CUnknown.h"
#include "AAX_IACFController.h"
#include "AAX_IEffectParameters.h"

namespace iplug
{

// The face of a plug-in instance that the AAX host holds (AAX_IEffectParameters): its
// reference count, its place among the library's live objects, and the host's controller from
// Initialize on. The plug-in base (IPlugAAX) supplies the rest.
//
// Threads: Initialize and Uninitialize come on the host's set-up thread, never while the
// instance renders.
class AAX_CIPlugParameters : public AAX_CUnknown<AAX_IEffectParameters>
{
public:
  // Takes the host's controller (AAX_ERROR_NULL_OBJECT when the object offers none), then runs
  // the instance's set-up; an exception from it is answered with AAX_ERROR_UNKNOWN_EXCEPTION.
  AAX_Result Initialize(IACFUnknown* pController) final;
  // Gives back the controller.
  AAX_Result Uninitialize() final;

protected:
  // The controller between Initialize and Uninitialize, else nullptr.
  AAX_IACFController* Controller() const { return mController.Get(); }
  // The instance's set-up, with the controller in place.
  virtual AAX_Result EffectInit() = 0;

private:
  ACFInterfacePtr<AAX_IACFController> mController;
  AAX_CModuleObject mModuleObject;
};

} // namespace iplug
