#pragma once

#include "AAX.h"
#include "AAX_Enums.h"
#include "ACFUnknown.h"

// The host's side of a plug-in description: the collection that a library describes its
// effects into, and the descriptors that the collection makes. The description wrappers
// (AAX_VCollection and its companions) are what call these.
//
// Objects that a New... call returns belong to the object that made them, which keeps them
// for the host; the caller gets no reference of its own and takes one through QueryInterface.
// A New... call that fails returns nullptr.

// The properties of one processing component.
class AAX_IACFPropertyMap : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x8E47B2D1, 0x5A0C4E6F, 0x92D4173B, 0x6C5E08A4}};

  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;

protected:
  ~AAX_IACFPropertyMap() = default;
};

// One processing component: the fields of its render context, its nodes and its render
// procedure.
class AAX_IACFComponentDescriptor : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x1B6F9C03, 0xE2744A58, 0xB1D8653F, 0x47A90E2C}};

  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  // A field that receives the packets of packetSize bytes that the instance posts through its
  // controller.
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                 uint32_t channelMask) = 0;
  virtual AAX_Result AddIdentifierList(AAX_CFieldIndex field, const AAX_CTypeID* ids,
                                       uint32_t count) = 0;
  // An extra audio input besides the main one.
  virtual AAX_Result AddExtraAudioIn(AAX_CFieldIndex field) = 0;
  // An auxiliary output stem; its channels follow the main output's in the output field.
  virtual AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) = 0;
  virtual IACFUnknown* NewPropertyMap() = 0;
  // properties: a property map made by this component.
  virtual AAX_Result AddProcessProc(AAX_CRenderProc renderProc, IACFUnknown* properties) = 0;

protected:
  ~AAX_IACFComponentDescriptor() = default;
};

// One effect: its names, category, components and creation procedures.
class AAX_IACFEffectDescriptor : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x6D30E8A5, 0x4F9B41C2, 0x8A7E2D16, 0xC3F5B907}};

  virtual IACFUnknown* NewComponentDescriptor() = 0;
  // component: a component descriptor made by this effect descriptor.
  virtual AAX_Result AddComponent(IACFUnknown* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID) = 0;

protected:
  ~AAX_IACFEffectDescriptor() = default;
};

// What the host learns from one library: its effects and its package's name and version.
class AAX_IACFCollection : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0xA94C1E3B, 0x7260D58F, 0x9E1B4C07, 0x25D8F6A1}};

  virtual IACFUnknown* NewDescriptor() = 0;
  // effectDescriptor: an effect descriptor made by this collection.
  virtual AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;

protected:
  ~AAX_IACFCollection() = default;
};
