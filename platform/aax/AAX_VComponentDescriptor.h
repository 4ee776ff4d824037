#pragma once

#include "AAX_IACFDescription.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "AAX_VWrappers.h"
#include "ACFUnknown.h"

// Our side of a component descriptor that the host made: forwards every call to it and keeps
// the wrappers of the property maps made through it.
class AAX_VComponentDescriptor : public AAX_IComponentDescriptor
{
public:
  // The host object must offer AAX_IACFComponentDescriptor (see IsValid).
  explicit AAX_VComponentDescriptor(IACFUnknown* pHostObject);

  bool IsValid() const { return static_cast<bool>(mComponent); }
  AAX_IACFComponentDescriptor* HostInterface() const { return mComponent.Get(); }

  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t channelMask) override;
  AAX_Result AddIdentifierList(AAX_CFieldIndex field, const AAX_CTypeID* ids,
                               uint32_t count) override;
  AAX_Result AddExtraAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  // A map that this component did not make is refused with AAX_ERROR_INVALID_ARGUMENT.
  AAX_Result AddProcessProc(AAX_CRenderProc renderProc, AAX_IPropertyMap* properties) override;

private:
  ACFInterfacePtr<AAX_IACFComponentDescriptor> mComponent;
  AAX_VWrappers<AAX_VPropertyMap> mPropertyMaps;
};
