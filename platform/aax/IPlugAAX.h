#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "AAX_CIPlugParameters.h"
#include "AAX_IEffectGUI.h"
#include "Config.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"
#include "ParamChangeQueue.h"

namespace iplug
{

// Limits of what one component can declare (see AAXSetupInfo).
constexpr int kMaxAdditionalMIDINodes = 15;
constexpr int kMaxAuxOutputStems = 32;

// The plug-in base of the AAX build: the framework's common API and its processor, held by the
// host as its effect instance (AAX_CIPlugParameters).
//
// Set-up: Initialize takes the host's stem formats, which must be those of one of the channel
// configurations (the components that the description offers), and its sample rate; it hands
// every parameter to OnParamChange (OnParamReset), runs OnReset and then posts the instance's
// address to the render contexts, which lead nowhere before. The latency goes to the host's
// controller.
//
// Rendering: each component renders through the procedure that RenderProcFor gives for its
// stems, which knows how many channels the component's contexts carry. Samples are single
// precision at the host and double inside; a render call longer than the block size is
// processed in chunks of it, so that no render call resizes or resets anything. A context
// gets silence in its outputs after a set-up that failed or was refused, and when its
// component's stems are not those that Initialize accepted (a host rendering another component
// than it declared): no channel beyond the component's is read or written.
//
// Parameters and state: the host's updates reach OnParamChange and the editor side; the state
// chunk is the framework's state (SerializeState), the same bytes as the VST3 build's component
// state, with the same refusals.
//
// Threads: Initialize on the host's set-up thread; the render procedures on its render thread,
// never during Initialize; parameter updates, chunks and the editor on the user-interface
// thread. What the plug-in shows in the editor from inside a block waits for the editor's
// timer (ShowRenderedChanges).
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
  AAX_Result UpdateParameterNormalizedValue(int32_t index, double normalizedValue) override;
  AAX_Result GetChunkSize(uint32_t* pSize) const override;
  AAX_Result GetChunk(void* pData, uint32_t size) const override;
  AAX_Result SetChunk(const void* pData, uint32_t size) override;

  // The render procedure of a component with these stems: renders each context for the
  // instance whose address its kFieldInstance field holds (contexts without an instance are
  // skipped), with the stems' channel counts. Stems of a channel count that no stem format
  // has get a procedure that renders nothing.
  static AAX_CRenderProc RenderProcFor(AAX_EStemFormat input, AAX_EStemFormat output);
  // What those procedures run.
  static void RenderContexts(void* const* const contexts[], int32_t nContexts, int nIn, int nOut);

  // Editor notifications made on the render thread (a solo that the plug-in releases at the
  // start of a block) wait for ShowRenderedChanges; from any other thread they go at once.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  // User-interface thread, at the editor's timer: shows the parameters that the render thread
  // changed, at their values now.
  void ShowRenderedChanges();

protected:
  void DeliverParamChangeUI(int paramIdx, EParamSource source) override;

private:
  AAX_Result EffectInit() override;
  // Whether a channel configuration has these stems.
  bool OffersStems(AAX_EStemFormat input, AAX_EStemFormat output) const;
  void Render(void* const* fields, int nIn, int nOut);
  static void OutputSilence(float* const* outputs, int nOut, int nFrames);

  // Written by EffectInit before mReady, read by the render thread once mReady is set: the
  // double-precision copy of one block per channel, and per direction each channel's block.
  std::vector<sample> mConvertBuffer;
  std::vector<sample*> mConvertPointers[2];
  // Per direction, the channels of the stems that Initialize accepted.
  int mStemChannels[2] = {};
  std::atomic<bool> mReady{false};

  bool IsRenderThread() const;
  // The thread inside Render, if any.
  std::atomic<std::thread::id> mRenderThread{};
  // Parameters whose editor notification the render thread handed over.
  ParamChangeQueue mRenderedChanges;
};

// The procedures that the description registers: a new instance made by MakePlug, as its
// AAX_CIPlugParameters (nullptr when none was made), and a new editor object.
AAX_IEffectParameters* CreateAAXEffectParameters();
AAX_IEffectGUI* CreateAAXEffectGUI();

} // namespace iplug
