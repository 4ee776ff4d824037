#pragma once

#include "AAX.h"
#include "AAX_Enums.h"

// The properties of one processing component, as a description sets them.
class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;

  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
};
