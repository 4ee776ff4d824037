/*
 * Forwards an effect's declarations to the host's AAX_IACFEffectDescriptor and keeps the wrappers
 * of the component descriptors it hands out, so that AddComponent can turn a wrapper back into the
 * host's interface.
 */
#include "AAX_VEffectDescriptor.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor(IACFUnknown* pHostObject) : mEffect(pHostObject) {}

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
  // nullptr when the host gave no usable component.
  return mComponents.Add(mEffect->NewComponentDescriptor());
}

AAX_Result AAX_VEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  const AAX_VComponentDescriptor* pComponent = mComponents.Find(component);
  if (!pComponent)
    return AAX_ERROR_INVALID_ARGUMENT;
  return mEffect->AddComponent(pComponent->HostInterface());
}

AAX_Result AAX_VEffectDescriptor::AddName(const char* name)
{
  return mEffect->AddName(name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory(uint32_t category)
{
  return mEffect->AddCategory(category);
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID)
{
  return mEffect->AddProcPtr(procPtr, procID);
}
