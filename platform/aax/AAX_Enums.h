#pragma once

#include <cstdint>

#include "AAX.h"

// The numbers that a description hands to the host. Their meaning is the host's; where a
// number has no name of its own here, the description only ever passes that exact value.

// A stem format: the layout index in the upper 16 bits, the channel count in the lower 16.
enum AAX_EStemFormat : int32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  // Layout index -100, no channels: no stem.
  AAX_eStemFormat_None = static_cast<int32_t>(0xFF9C0000u),
};

constexpr AAX_EStemFormat AAX_StemFormat(int16_t layoutIndex, uint16_t channels)
{
  const uint32_t layout = static_cast<uint16_t>(layoutIndex);
  return static_cast<AAX_EStemFormat>(static_cast<int32_t>((layout << 16) | channels));
}

constexpr int AAX_StemFormatChannelCount(AAX_EStemFormat format)
{
  return static_cast<int>(static_cast<uint32_t>(format) & 0xFFFFu);
}

enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_56 = 56,
  AAX_eProperty_60 = 60,
  AAX_eProperty_HybridOutputStemFormat = 90,
  AAX_eProperty_HybridInputStemFormat = 91,
  AAX_eProperty_ExtraInput = 116,
  AAX_eProperty_151 = 151,
  AAX_eProperty_300 = 300,
  AAX_eProperty_304 = 304,
  AAX_eProperty_UsesTransport = 306,
};

enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_Delay = 16,
};

// What a procedure registered on an effect descriptor creates.
enum AAX_EProcPtrID : AAX_CProcPtrID
{
  AAX_eProcPtrID_CreateEffectParameters = 0,
  AAX_eProcPtrID_CreateEffectGUI = 1,
};

enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};
