#pragma once

#include "AAX_IACFDescription.h"
#include "AAX_ICollection.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VWrappers.h"
#include "ACFUnknown.h"

// Our side of the host's collection: the object that the host hands to the registration
// entry, asked for its AAX_IACFCollection. Forwards every call to it and keeps the wrappers of
// the effect descriptors made through it for as long as it lives; the host objects stay the
// host's.
class AAX_VCollection : public AAX_ICollection
{
public:
  // pUnkHost may be null or lack the collection: then NewDescriptor gives nothing and every
  // other call answers AAX_ERROR_NULL_OBJECT.
  explicit AAX_VCollection(IACFUnknown* pUnkHost);

  AAX_IEffectDescriptor* NewDescriptor() override;
  // A descriptor that this collection did not make is refused with AAX_ERROR_INVALID_ARGUMENT.
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

private:
  ACFInterfacePtr<AAX_IACFCollection> mCollection;
  AAX_VWrappers<AAX_VEffectDescriptor> mDescriptors;
};
