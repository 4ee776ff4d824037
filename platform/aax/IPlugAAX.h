#pragma once

#include <atomic>
#include <vector>

#include "AAX_CIPlugParameters.h"
#include "AAX_IEffectGUI.h"
#include "Config.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"

namespace iplug
{

// Limits of what one component can declare (see AAXSetupInfo).
constexpr int kMaxAdditionalMIDINodes = 15;
constexpr int kMaxAuxOutputStems = 32;

// The plug-in base of the AAX build: the framework's common API and its processor, held by the
// host as its effect instance (AAX_CIPlugParameters).
//
// Set-up: Initialize takes the host's sample rate and stem formats (the connected channels),
// hands every parameter to OnParamChange (OnParamReset), runs OnReset and then posts the
// instance's address to the render contexts, which lead nowhere before. The latency goes to
// the host's controller.
//
// Rendering: every component renders through RenderAudio. Samples are single precision at the
// host and double inside; a render call longer than the block size is processed in chunks of
// it, so that no render call resizes or resets anything. After a set-up that failed, the
// connected outputs are silent.
//
// Threads: Initialize on the host's set-up thread; RenderAudio on its render thread, never
// during Initialize.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  // The fields of a component's render context, by index.
  enum ERenderField : AAX_CFieldIndex
  {
    kFieldAudioIn = 0,
    kFieldAudioOut,
    kFieldBufferLength,
    // The data-in port that receives the instance's address.
    kFieldInstance,
    kFieldGlobalMIDI,
    kFieldInputMIDI,
    // The first of kMaxAdditionalMIDINodes.
    kFieldAdditionalInputMIDI,
    kFieldOutputMIDI = kFieldAdditionalInputMIDI + kMaxAdditionalMIDINodes,
    kFieldTransport,
    kFieldExtraAudioIn,
    kFieldIdentifiers,
  };

  IPlugAAX(const InstanceInfo& info, const Config& config);

  // Stores the latency and reports it to the host's controller, when there is one.
  void SetLatency(int latency) override;
  // The editor's images and font are resources embedded in the library: every module built on
  // this base links a resource table (veltoran_aax_resources), as it defines MakePlug.
  EmbeddedResourceLookup GetModuleResources() const override { return &FindEmbeddedResource; }

  AAX_Result GetNumberOfParameters(int32_t* pNumParameters) const override;
  // AAX_ERROR_INVALID_ARGUMENT for an index out of range or no record.
  AAX_Result GetParameterInfo(int32_t index, AAX_ParameterInfo* pInfo) const override;

  // The render procedure of every component: renders each context for the instance whose
  // address its kFieldInstance field holds. Contexts without an instance are skipped.
  static void RenderAudio(void* const* const contexts[], int32_t nContexts);

private:
  AAX_Result EffectInit() override;
  void Render(void* const* fields);
  void OutputSilence(float* const* outputs, int nFrames);

  // Written by EffectInit before mReady, read by the render thread once mReady is set: the
  // double-precision copy of one block per channel, and per direction each channel's block.
  std::vector<sample> mConvertBuffer;
  std::vector<sample*> mConvertPointers[2];
  std::atomic<bool> mReady{false};
};

// The procedures that the description registers: a new instance made by MakePlug, as its
// AAX_CIPlugParameters (nullptr when none was made), and a new editor object.
AAX_IEffectParameters* CreateAAXEffectParameters();
AAX_IEffectGUI* CreateAAXEffectGUI();

} // namespace iplug
