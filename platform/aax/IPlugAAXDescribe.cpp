/*
 * Describes one AAX component to the host from an AAXSetupInfo record and picks the stem format of
 * a bus by its channel count. DescribeAAXComponent makes the component descriptor, adds the fixed
 * context fields, then calls helpers for the MIDI nodes, the extra streams and the property map,
 * and finally adds the render procedure with that map. Every host call result goes into an
 * AAX_CheckedResult, so a refusal throws and no later step runs.
 */
#include "IPlugAAXDescribe.h"

#include <algorithm>

#include "AAX_CheckedResult.h"

namespace iplug
{

namespace
{

void DeclareMIDINodes(AAX_IComponentDescriptor& component, const AAXSetupInfo& setupInfo)
{
  AAX_CheckedResult err;
  if (setupInfo.mNeedsGlobalMIDI)
    err = component.AddMIDINode(IPlugAAX::kFieldGlobalMIDI, AAX_eMIDINodeType_Global,
                                setupInfo.mGlobalMIDINodeName, setupInfo.mGlobalMIDIChannelMask);
  if (setupInfo.mNeedsInputMIDI)
    err = component.AddMIDINode(IPlugAAX::kFieldInputMIDI, AAX_eMIDINodeType_LocalInput,
                                setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
  // Negative counts declare no node and larger ones stop at kMaxAdditionalMIDINodes. Each added
  // node takes the next field id after kFieldAdditionalInputMIDI and reuses the input node's name
  // and mask.
  const int nAdditional = std::clamp(static_cast<int>(setupInfo.mNumAdditionalInputMIDINodes), 0,
                                     kMaxAdditionalMIDINodes);
  for (int i = 0; i < nAdditional; ++i)
    err = component.AddMIDINode(IPlugAAX::kFieldAdditionalInputMIDI + i,
                                AAX_eMIDINodeType_LocalInput, setupInfo.mInputMIDINodeName,
                                setupInfo.mInputMIDIChannelMask);
  if (setupInfo.mNeedsOutputMIDI)
    err = component.AddMIDINode(IPlugAAX::kFieldOutputMIDI, AAX_eMIDINodeType_LocalOutput,
                                setupInfo.mOutputMIDINodeName, setupInfo.mOutputMIDIChannelMask);
  if (setupInfo.mNeedsTransport)
    err = component.AddMIDINode(IPlugAAX::kFieldTransport, AAX_eMIDINodeType_Transport,
                                "Transport", 0xFFFF);
}

void DeclareExtraStreams(AAX_IComponentDescriptor& component, const AAXSetupInfo& setupInfo)
{
  AAX_CheckedResult err;
  // The list is added only when the count is positive and the pointer is set.
  if (setupInfo.mNumIdentifiers > 0 && setupInfo.mIdentifiers)
    err = component.AddIdentifierList(IPlugAAX::kFieldIdentifiers, setupInfo.mIdentifiers,
                                      static_cast<uint32_t>(setupInfo.mNumIdentifiers));
  if (setupInfo.mNeedsExtraInput)
    err = component.AddExtraAudioIn(IPlugAAX::kFieldExtraAudioIn);
  // The clamp keeps i inside the fixed-size name and format arrays, so a count of 100 reads only
  // kMaxAuxOutputStems entries.
  const int nAuxStems =
    std::clamp(static_cast<int>(setupInfo.mNumAuxOutputStems), 0, kMaxAuxOutputStems);
  for (size_t i = 0; i < static_cast<size_t>(nAuxStems); ++i)
    err = component.AddAuxOutputStem(setupInfo.mAuxOutputStemFormats[i],
                                     setupInfo.mAuxOutputStemNames[i]);
}

void SetProperties(AAX_IPropertyMap& properties, const AAXSetupInfo& setupInfo)
{
  AAX_CheckedResult err;
  // Each property goes through err, so a property the host refuses throws at that line.
  auto set = [&](AAX_EProperty property, int64_t value) {
    err = properties.AddProperty(property, static_cast<AAX_CPropertyValue>(value));
  };
  set(AAX_eProperty_56, setupInfo.mProperty56);
  set(AAX_eProperty_InputStemFormat, setupInfo.mInputStemFormat);
  set(AAX_eProperty_OutputStemFormat, setupInfo.mOutputStemFormat);
  // A hybrid pair is declared only as a whole; one format given alone is dropped.
  if (setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None &&
      setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None)
  {
    set(AAX_eProperty_HybridInputStemFormat, setupInfo.mHybridInputStemFormat);
    set(AAX_eProperty_HybridOutputStemFormat, setupInfo.mHybridOutputStemFormat);
  }
  set(AAX_eProperty_60, setupInfo.mProperty60);
  if (setupInfo.mProperty151)
    set(AAX_eProperty_151, 1);
  set(AAX_eProperty_300, 1);
  if (setupInfo.mNeedsExtraInput)
    set(AAX_eProperty_ExtraInput, 1);
  if (setupInfo.mNeedsTransport)
    set(AAX_eProperty_UsesTransport, 1);
  set(AAX_eProperty_ManufacturerID, setupInfo.mManufacturerID);
  set(AAX_eProperty_ProductID, setupInfo.mProductID);
  set(AAX_eProperty_PlugInID_Native, setupInfo.mNativeTypeID);
  // kAAXTypeIDNone marks an absent AudioSuite id, so the property is left out.
  if (setupInfo.mAudioSuiteTypeID != kAAXTypeIDNone)
    set(AAX_eProperty_PlugInID_AudioSuite, setupInfo.mAudioSuiteTypeID);
  // Property 304 is written only to turn it off.
  if (!setupInfo.mProperty304)
    set(AAX_eProperty_304, 0);
}

} // namespace

void InitAAXSetupInfo(AAXSetupInfo& setupInfo)
{
  // Assigning a value-initialised record resets every field to its in-class default.
  setupInfo = AAXSetupInfo{};
}

AAX_EStemFormat GetAPIBusTypeForChannelIOConfig(int, ERoute dir, int busIdx,
                                                const IOConfig& config, std::vector<uint64_t>*)
{
  const IBusInfo* pBus = config.GetBusInfo(dir, busIdx);
  if (!pBus)
    return AAX_eStemFormat_None;
  // The first layout whose channel count matches wins. A 7-channel bus gives AAX_StemFormat(11,
  // 7), while a 9-channel bus matches nothing and gives AAX_eStemFormat_None.
  for (const AAXStemLayout& layout : kAAXStemLayouts)
  {
    if (layout.channels == pBus->mNChans)
      return AAX_StemFormat(layout.layoutIndex, static_cast<uint16_t>(layout.channels));
  }
  return AAX_eStemFormat_None;
}

AAX_Result DescribeAAXComponent(AAX_IEffectDescriptor& effect, const AAXSetupInfo& setupInfo)
{
  // An object that the host does not make fails like a refused call.
  AAX_CheckedResult err;
  AAX_IComponentDescriptor* pComponent = effect.NewComponentDescriptor();
  // A null descriptor assigns a failure to err, which throws before the dereference below.
  err = pComponent ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;

  err = pComponent->AddAudioIn(IPlugAAX::kFieldAudioIn);
  err = pComponent->AddAudioOut(IPlugAAX::kFieldAudioOut);
  err = pComponent->AddAudioBufferLength(IPlugAAX::kFieldBufferLength);
  err = pComponent->AddDataInPort(IPlugAAX::kFieldInstance, sizeof(IPlugAAX*));
  DeclareMIDINodes(*pComponent, setupInfo);
  DeclareExtraStreams(*pComponent, setupInfo);

  AAX_IPropertyMap* pProperties = pComponent->NewPropertyMap();
  // The same check guards the property map before SetProperties fills it.
  err = pProperties ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
  SetProperties(*pProperties, setupInfo);

  // The map must be complete here because it is handed over with the process procedure. The
  // procedure is chosen by the input and output stem formats.
  err = pComponent->AddProcessProc(
    IPlugAAX::RenderProcFor(setupInfo.mInputStemFormat, setupInfo.mOutputStemFormat), pProperties);
  err = effect.AddComponent(pComponent);
  // Failures leave through exceptions, so reaching this line means every call succeeded.
  return AAX_SUCCESS;
}

} // namespace iplug
