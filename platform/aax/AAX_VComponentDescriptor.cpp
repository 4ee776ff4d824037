/*
 * Forwards a component's declarations to the host object's AAX_IACFComponentDescriptor. Property
 * maps pass through mPropertyMaps: NewPropertyMap wraps the host's new map, and AddProcessProc
 * accepts only such a wrapper, turning it back into the host's interface before registering the
 * render procedure.
 */
#include "AAX_VComponentDescriptor.h"

AAX_VComponentDescriptor::AAX_VComponentDescriptor(IACFUnknown* pHostObject)
: mComponent(pHostObject)
{
}

AAX_Result AAX_VComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
  // mComponent is not checked here; AAX_VWrappers::Add keeps a wrapper only when IsValid holds.
  return mComponent->AddAudioIn(field);
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
  return mComponent->AddAudioOut(field);
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
  return mComponent->AddAudioBufferLength(field);
}

AAX_Result AAX_VComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize)
{
  return mComponent->AddDataInPort(field, packetSize);
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type,
                                                 const char* name, uint32_t channelMask)
{
  return mComponent->AddMIDINode(field, type, name, channelMask);
}

AAX_Result AAX_VComponentDescriptor::AddIdentifierList(AAX_CFieldIndex field,
                                                       const AAX_CTypeID* ids, uint32_t count)
{
  return mComponent->AddIdentifierList(field, ids, count);
}

AAX_Result AAX_VComponentDescriptor::AddExtraAudioIn(AAX_CFieldIndex field)
{
  return mComponent->AddExtraAudioIn(field);
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem(AAX_EStemFormat format, const char* name)
{
  return mComponent->AddAuxOutputStem(format, name);
}

AAX_IPropertyMap* AAX_VComponentDescriptor::NewPropertyMap()
{
  // nullptr when the host made no map or the map lacks the property-map interface, so callers must
  // check the result.
  return mPropertyMaps.Add(mComponent->NewPropertyMap());
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc(AAX_CRenderProc renderProc,
                                                    AAX_IPropertyMap* properties)
{
  // Pointer identity against this component's kept wrappers; null matches none.
  const AAX_VPropertyMap* pMap = mPropertyMaps.Find(properties);
  if (!pMap)
    return AAX_ERROR_INVALID_ARGUMENT;
  return mComponent->AddProcessProc(renderProc, pMap->HostInterface());
}
