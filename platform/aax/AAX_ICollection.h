#pragma once

#include "AAX.h"
#include "AAX_IEffectDescriptor.h"

// What a library describes to the host: its effects and its package's names and version.
// Every call answers AAX_ERROR_NULL_OBJECT when the host gave no collection.
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;

  // A new effect descriptor, owned by this collection; nullptr when the host made none.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  // descriptor must be one that this collection made.
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
