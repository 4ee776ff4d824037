#pragma once

#include "AAX_IACFDescription.h"
#include "AAX_IPropertyMap.h"
#include "ACFUnknown.h"

// Our side of a property map that the host made: forwards every call to it.
class AAX_VPropertyMap : public AAX_IPropertyMap
{
public:
  // The host object must offer AAX_IACFPropertyMap (see IsValid).
  explicit AAX_VPropertyMap(IACFUnknown* pHostObject);

  bool IsValid() const { return static_cast<bool>(mPropertyMap); }
  // The host's interface, to hand the map back to the host.
  AAX_IACFPropertyMap* HostInterface() const { return mPropertyMap.Get(); }

  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;

private:
  ACFInterfacePtr<AAX_IACFPropertyMap> mPropertyMap;
};
