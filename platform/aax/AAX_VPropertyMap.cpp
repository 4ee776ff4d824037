/*
 * Passes each property straight to the host's AAX_IACFPropertyMap that this object wraps.
 */
#include "AAX_VPropertyMap.h"

AAX_VPropertyMap::AAX_VPropertyMap(IACFUnknown* pHostObject) : mPropertyMap(pHostObject) {}

AAX_Result AAX_VPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  return mPropertyMap->AddProperty(property, value);
}
