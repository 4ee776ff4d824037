#pragma once

#include "AAX.h"
#include "AAX_IComponentDescriptor.h"

// One effect, as a description declares it: names, category, components and the procedures
// that create its objects.
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;

  // A new component descriptor, owned by this descriptor; nullptr when the host made none.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  // component must be one that this descriptor made.
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID) = 0;
};
