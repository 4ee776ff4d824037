#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_IPropertyMap.h"

// One processing component of an effect, as a description declares it: the fields of its
// render context, its nodes, its properties and its render procedure.
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;

  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  virtual AAX_Result AddIdentifierList(AAX_CFieldIndex field, const AAX_CTypeID* ids,
                                       uint32_t count) = 0;
  virtual AAX_Result AddExtraAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) = 0;
  // A new property map, owned by this component; nullptr when the host made none.
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  // properties must be a map that this component made.
  virtual AAX_Result AddProcessProc(AAX_CRenderProc renderProc, AAX_IPropertyMap* properties) = 0;
};
