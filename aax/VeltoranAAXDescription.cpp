/*
 * Describes the plug-in to the AAX host's collection. One effect descriptor gets its names and the
 * delay category. It gets one component for each channel configuration that has a native and an
 * AudioSuite type ID, plus the two creation callbacks, and is then added under the effect ID. Each
 * setup record first takes the framework's defaults from InitAAXSetupInfo and is then filled by
 * FillAAXSetupInfo. Results from every step are combined with bitwise OR, so one failure leaves
 * err nonzero while the later steps still run.
 */
#include "VeltoranAAXDescription.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "AAX_CHostServices.h"
#include "AAX_Enums.h"
#include "AAX_Exports.h"
#include "IPlugAAX.h"
#include "VeltoranConfig.h"

namespace cfg = veltoran::config;

AAX_Result AddAAXPlugInNames(AAX_IEffectDescriptor& effect, AAX_ICollection& collection,
                             const char* names)
{
  AAX_Result err = AAX_SUCCESS;
  // A null names pointer is read as empty, so nothing is added and AAX_SUCCESS is returned.
  std::string_view rest(names ? names : "");
  for (;;)
  {
    const size_t lineFeed = rest.find('\n');
    const std::string piece(rest.substr(0, lineFeed));
    // An empty piece ends the list, so "A\nB\n" adds A and B and stops at the trailing empty line.
    // A blank line in the middle drops every name after it.
    if (piece.empty())
      break;
    err |= effect.AddName(piece.c_str());
    collection.AddPackageName(piece.c_str());
    // The last line needs no trailing newline.
    if (lineFeed == std::string_view::npos)
      break;
    rest.remove_prefix(lineFeed + 1);
  }
  return err;
}

void FillAAXSetupInfo(int configIdx, const iplug::IOConfig& config, AAX_CTypeID nativeID,
                      AAX_CTypeID audioSuiteID, iplug::AAXSetupInfo& setupInfo)
{
  setupInfo.mInputStemFormat =
    iplug::GetAPIBusTypeForChannelIOConfig(configIdx, iplug::kInput, 0, config);
  setupInfo.mOutputStemFormat =
    iplug::GetAPIBusTypeForChannelIOConfig(configIdx, iplug::kOutput, 0, config);
  // Every output bus past the first is an auxiliary stem: two output buses give one.
  setupInfo.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  setupInfo.mManufacturerID = static_cast<AAX_CTypeID>(cfg::kMfrID);
  setupInfo.mProductID = static_cast<AAX_CTypeID>(cfg::kUniqueID);
  setupInfo.mNativeTypeID = nativeID;
  setupInfo.mAudioSuiteTypeID = audioSuiteID;
  setupInfo.mProperty60 = 1;
  setupInfo.mNeedsInputMIDI = false;
  setupInfo.mInputMIDINodeName = cfg::kAAXMidiNodeName;
  setupInfo.mInputMIDIChannelMask = 1;
  setupInfo.mNeedsOutputMIDI = false;
  setupInfo.mOutputMIDINodeName = cfg::kAAXMidiNodeName;
  setupInfo.mOutputMIDIChannelMask = 1;
  setupInfo.mNeedsTransport = true;
  setupInfo.mProperty56 = 0;
}

// Every step runs whatever failed before it; a failure keeps the effect out of the collection
// and is reported to the host as a failed check after each configuration and at the end.
AAX_Result DescribeAAXEffects(AAX_ICollection* pCollection)
{
  AAX_IEffectDescriptor* pEffect = pCollection ? pCollection->NewDescriptor() : nullptr;
  if (!pEffect)
    return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AAX_SUCCESS;
  err |= AddAAXPlugInNames(*pEffect, *pCollection, cfg::kAAXNames);
  err |= pEffect->AddCategory(AAX_ePlugInCategory_Delay);

  std::vector<iplug::IOConfig> configs;
  int totalNInChans = 0;
  int totalNOutChans = 0;
  int totalNInBuses = 0;
  int totalNOutBuses = 0;
  const int nConfigs = iplug::IPlugProcessor::ParseChannelIOStr(
    cfg::kChannelIO, configs, totalNInChans, totalNOutChans, totalNInBuses, totalNOutBuses);
  static_assert(std::size(cfg::kAAXNativeIDs) == std::size(cfg::kAAXAudioSuiteIDs));
  // Configurations beyond the ID tables are not described: four parsed configurations and three ID
  // pairs describe three.
  const int nDescribed = std::min(nConfigs, static_cast<int>(std::size(cfg::kAAXNativeIDs)));
  for (int i = 0; i < nDescribed; ++i)
  {
    iplug::AAXSetupInfo setupInfo;
    iplug::InitAAXSetupInfo(setupInfo);
    FillAAXSetupInfo(i, configs[static_cast<size_t>(i)],
                     static_cast<AAX_CTypeID>(cfg::kAAXNativeIDs[i]),
                     static_cast<AAX_CTypeID>(cfg::kAAXAudioSuiteIDs[i]), setupInfo);
    err |= iplug::DescribeAAXComponent(*pEffect, setupInfo);
    AAX_ASSERT(err == AAX_SUCCESS);
  }

  err |= pEffect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&iplug::CreateAAXEffectParameters),
                             AAX_eProcPtrID_CreateEffectParameters);
  err |= pEffect->AddProcPtr(reinterpret_cast<AAX_CProcPtr>(&iplug::CreateAAXEffectGUI),
                             AAX_eProcPtrID_CreateEffectGUI);
  // The effect joins the collection only if every step so far succeeded; otherwise err carries the
  // failure out.
  if (err == AAX_SUCCESS)
    err = pCollection->AddEffect(cfg::kAAXEffectID, pEffect);
  AAX_ASSERT(err == AAX_SUCCESS);

  // These run whatever err holds.
  pCollection->SetManufacturerName(cfg::kAAXMfrName);
  pCollection->SetPackageVersion(static_cast<uint32_t>(cfg::kVersion));
  return err;
}
