/*
 * Wraps the host's collection so that the description code deals in plain descriptor objects: each
 * descriptor is made by the host, wrapped and kept in mDescriptors, and AddEffect hands the host
 * the host's own interface behind a wrapper found there.
 */
#include "AAX_VCollection.h"

AAX_VCollection::AAX_VCollection(IACFUnknown* pUnkHost) : mCollection(pUnkHost) {}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  return mCollection ? mDescriptors.Add(mCollection->NewDescriptor()) : nullptr;
}

AAX_Result AAX_VCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  if (!mCollection)
    return AAX_ERROR_NULL_OBJECT;
  // Found only by pointer identity with a wrapper from NewDescriptor; null and foreign pointers
  // match none.
  const AAX_VEffectDescriptor* pDescriptor = mDescriptors.Find(descriptor);
  if (!pDescriptor)
    return AAX_ERROR_INVALID_ARGUMENT;
  return mCollection->AddEffect(effectID, pDescriptor->HostInterface());
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
  return mCollection ? mCollection->SetManufacturerName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
  return mCollection ? mCollection->AddPackageName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version)
{
  return mCollection ? mCollection->SetPackageVersion(version) : AAX_ERROR_NULL_OBJECT;
}
