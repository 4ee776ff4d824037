#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "AAX.h"
#include "AAX_Enums.h"
#include "AAX_IEffectDescriptor.h"
#include "IPlugAAX.h"
#include "IPlugProcessor.h"

namespace iplug
{

// "none": a four-character id that is not given.
constexpr AAX_CTypeID kAAXTypeIDNone = 0x6E6F6E65;

constexpr std::array<AAX_EStemFormat, kMaxAuxOutputStems> AAXMonoStemFormats()
{
  std::array<AAX_EStemFormat, kMaxAuxOutputStems> formats{};
  formats.fill(AAX_eStemFormat_Mono);
  return formats;
}

// What DescribeAAXComponent declares for one channel configuration. The defaults are those of
// InitAAXSetupInfo; the texts point at constants, the record owns nothing.
struct AAXSetupInfo
{
  AAX_CBoolean mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIChannelMask = 0xFFFF;
  AAX_CBoolean mNeedsInputMIDI = false;
  // Also the name and mask of the additional input MIDI nodes.
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xFFFF;
  // At most kMaxAdditionalMIDINodes are declared.
  int32_t mNumAdditionalInputMIDINodes = 0;
  AAX_CBoolean mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xFFFF;
  // A transport node, always named "Transport" whatever mTransportNodeName says.
  AAX_CBoolean mNeedsTransport = false;
  const char* mTransportNodeName = "Transport";
  int32_t mNumIdentifiers = 0;
  const AAX_CTypeID* mIdentifiers = nullptr;
  // At most kMaxAuxOutputStems are declared.
  int32_t mNumAuxOutputStems = 0;
  std::array<const char*, kMaxAuxOutputStems> mAuxOutputStemNames = {};
  std::array<AAX_EStemFormat, kMaxAuxOutputStems> mAuxOutputStemFormats = AAXMonoStemFormats();
  // Properties 91 and 90, when both are given.
  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;
  // Property 151 = 1 when on.
  AAX_CBoolean mProperty151 = false;
  // Property 60.
  uint8_t mProperty60 = 1;
  // An extra audio input and property 116 = 1 when on.
  AAX_CBoolean mNeedsExtraInput = false;
  AAX_CTypeID mManufacturerID = kAAXTypeIDNone;
  AAX_CTypeID mProductID = kAAXTypeIDNone;
  AAX_CTypeID mNativeTypeID = kAAXTypeIDNone;
  // Property 14, left out when "none".
  AAX_CTypeID mAudioSuiteTypeID = kAAXTypeIDNone;
  // Property 304 = 0 when off.
  AAX_CBoolean mProperty304 = true;
  // Property 56.
  int32_t mProperty56 = 0;
};

// The stem format of each channel count that has one: its layout index (upper 16 bits of the
// format) by channel count.
struct AAXStemLayout
{
  int channels;
  int16_t layoutIndex;
};
inline constexpr AAXStemLayout kAAXStemLayouts[] = {{1, 0}, {2, 1},  {3, 2},   {4, 4},   {5, 5},
                                                    {6, 6}, {7, 11}, {8, 12}, {10, 13}, {12, 26}};

// Gives every field of the record its default.
void InitAAXSetupInfo(AAXSetupInfo& setupInfo);

// The stem format of a bus of the configuration: by its channel count (1, 2, 3, 4, 5, 6, 7, 8,
// 10, 12 channels have one), AAX_eStemFormat_None for any other count or a bus that does not
// exist. configIdx and APIBusTypes are not read.
AAX_EStemFormat GetAPIBusTypeForChannelIOConfig(int configIdx, ERoute dir, int busIdx,
                                                const IOConfig& config,
                                                std::vector<uint64_t>* APIBusTypes = nullptr);

// Declares one component on the effect from the record: its render context fields, the nodes,
// identifiers, extra input and auxiliary stems that the record asks for, its properties (56,
// 51, 52, [91, 90], 60, [151], 300, [116], [306], 11, 12, 13, [14], [304]; bracketed ones only
// when the record asks) and the render procedure. Every host call must succeed: a failure (or
// an object that the host does not make) throws AAX::Exception::ResultError through
// AAX_CheckedResult. Returns AAX_SUCCESS.
AAX_Result DescribeAAXComponent(AAX_IEffectDescriptor& effect, const AAXSetupInfo& setupInfo);

} // namespace iplug
