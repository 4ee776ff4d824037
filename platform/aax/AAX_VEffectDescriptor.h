#pragma once

#include "AAX_IACFDescription.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VWrappers.h"
#include "ACFUnknown.h"

// Our side of an effect descriptor that the host made: forwards every call to it and keeps
// the wrappers of the component descriptors made through it.
class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  // The host object must offer AAX_IACFEffectDescriptor (see IsValid).
  explicit AAX_VEffectDescriptor(IACFUnknown* pHostObject);

  bool IsValid() const { return static_cast<bool>(mEffect); }
  AAX_IACFEffectDescriptor* HostInterface() const { return mEffect.Get(); }

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  // A component that this descriptor did not make is refused with AAX_ERROR_INVALID_ARGUMENT.
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID) override;

private:
  ACFInterfacePtr<AAX_IACFEffectDescriptor> mEffect;
  AAX_VWrappers<AAX_VComponentDescriptor> mComponents;
};
