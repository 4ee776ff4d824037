#include "IPlugAAX.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_Enums.h"
#include "IPlug_include_in_plug_src.h"

namespace iplug
{

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
: IPlugAPIBase(config)
, IPlugProcessor(config)
{
  for (const ERoute route : {kInput, kOutput})
    mConvertPointers[route].resize(static_cast<size_t>(MaxNChannels(route)), nullptr);
}

void IPlugAAX::SetLatency(int latency)
{
  IPlugProcessor::SetLatency(latency);
  if (AAX_IACFController* pController = Controller())
    pController->SetSignalLatency(GetLatency());
}

AAX_Result IPlugAAX::GetNumberOfParameters(int32_t* pNumParameters) const
{
  if (!pNumParameters)
    return AAX_ERROR_INVALID_ARGUMENT;
  *pNumParameters = NParams();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetParameterInfo(int32_t index, AAX_ParameterInfo* pInfo) const
{
  const IParam* pParam = GetParam(index);
  if (!pParam || !pInfo)
    return AAX_ERROR_INVALID_ARGUMENT;
  std::snprintf(pInfo->mName, sizeof(pInfo->mName), "%s", pParam->GetName());
  pInfo->mMin = pParam->GetMin();
  pInfo->mMax = pParam->GetMax();
  pInfo->mDefault = pParam->GetDefault();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::EffectInit()
{
  mReady.store(false, std::memory_order_relaxed);
  AAX_IACFController& controller = *Controller();

  // A rate that the host cannot give, or that is no usable rate, leaves the previous one.
  float sampleRate = 0.f;
  if (controller.GetSampleRate(&sampleRate) == AAX_SUCCESS)
    SetSampleRate(sampleRate);

  AAX_EStemFormat formats[2] = {AAX_eStemFormat_None, AAX_eStemFormat_None};
  if (controller.GetInputStemFormat(&formats[kInput]) != AAX_SUCCESS)
    formats[kInput] = AAX_eStemFormat_None;
  if (controller.GetOutputStemFormat(&formats[kOutput]) != AAX_SUCCESS)
    formats[kOutput] = AAX_eStemFormat_None;
  for (const ERoute route : {kInput, kOutput})
  {
    SetChannelConnections(route, 0, MaxNChannels(route), false);
    SetChannelConnections(route, 0, AAX_StemFormatChannelCount(formats[route]), true);
  }

  const size_t blockSize = static_cast<size_t>(GetBlockSize());
  const size_t channels = static_cast<size_t>(MaxNChannels(kInput) + MaxNChannels(kOutput));
  mConvertBuffer.assign(channels * blockSize, 0.0);
  sample* pBlock = mConvertBuffer.data();
  for (const ERoute route : {kInput, kOutput})
  {
    for (sample*& pChannel : mConvertPointers[route])
    {
      pChannel = pBlock;
      pBlock += blockSize;
    }
  }

  OnParamReset(kReset);
  OnReset();

  // From here on the host's render contexts lead to this instance.
  const IPlugAAX* pInstance = this;
  const AAX_Result posted = controller.PostPacket(kFieldInstance, &pInstance, sizeof(pInstance));
  mReady.store(posted == AAX_SUCCESS, std::memory_order_release);
  return posted;
}

void IPlugAAX::RenderAudio(void* const* const contexts[], int32_t nContexts)
{
  for (int32_t i = 0; contexts && i < nContexts; ++i)
  {
    void* const* fields = contexts[i];
    const auto* ppInstance =
      fields ? static_cast<IPlugAAX* const*>(fields[kFieldInstance]) : nullptr;
    if (ppInstance && *ppInstance)
      (*ppInstance)->Render(fields);
  }
}

void IPlugAAX::Render(void* const* fields)
{
  float* const* inputs = static_cast<float* const*>(fields[kFieldAudioIn]);
  float* const* outputs = static_cast<float* const*>(fields[kFieldAudioOut]);
  const auto* pNumFrames = static_cast<const int32_t*>(fields[kFieldBufferLength]);
  if (!outputs || !pNumFrames || *pNumFrames <= 0)
    return;
  const int nFrames = *pNumFrames;
  if (!mReady.load(std::memory_order_acquire))
  {
    OutputSilence(outputs, nFrames);
    return;
  }

  const int nIn = inputs ? NChannelsConnected(kInput) : 0;
  const int nOut = NChannelsConnected(kOutput);
  const int blockSize = GetBlockSize();
  sample** convertedInputs = mConvertPointers[kInput].data();
  sample** convertedOutputs = mConvertPointers[kOutput].data();
  for (int done = 0; done < nFrames;)
  {
    const int chunk = std::min(blockSize, nFrames - done);
    for (int ch = 0; ch < nIn; ++ch)
    {
      sample* pConverted = convertedInputs[ch];
      const float* pHost = inputs[ch];
      for (int i = 0; i < chunk; ++i)
        pConverted[i] = pHost ? pHost[done + i] : 0.0;
    }

    AttachBuffers(kInput, 0, nIn, convertedInputs);
    AttachBuffers(kOutput, 0, nOut, convertedOutputs);
    ProcessBuffers(sample{}, chunk);

    for (int ch = 0; ch < nOut; ++ch)
    {
      float* pHost = outputs[ch];
      if (!pHost)
        continue;
      const sample* pConverted = convertedOutputs[ch];
      for (int i = 0; i < chunk; ++i)
        pHost[done + i] = static_cast<float>(pConverted[i]);
    }
    done += chunk;
  }
}

void IPlugAAX::OutputSilence(float* const* outputs, int nFrames)
{
  for (int ch = 0; ch < MaxNChannels(kOutput); ++ch)
  {
    if (IsChannelConnected(kOutput, ch) && outputs[ch])
      std::fill_n(outputs[ch], nFrames, 0.f);
  }
}

AAX_IEffectParameters* CreateAAXEffectParameters()
{
  try
  {
    auto* pPlug = static_cast<IPlugAAX*>(MakePlug(InstanceInfo{}));
    return static_cast<AAX_CIPlugParameters*>(pPlug);
  }
  catch (...)
  {
    return nullptr;
  }
}

AAX_IEffectGUI* CreateAAXEffectGUI()
{
  return new (std::nothrow) AAX_CEffectGUI_IPLUG;
}

} // namespace iplug
