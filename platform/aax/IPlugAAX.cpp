/*
 * Runs the framework's processor as an AAX effect instance. A compile-time table holds one render
 * procedure per pair of stem channel counts. EffectInit checks the host's stems against the
 * channel configurations, sizes the double-precision conversion buffers and publishes the
 * instance's address through a data-in packet. Render then converts each host call block by block.
 * Parameter and chunk calls map onto framework state, and editor notifications raised on the
 * render thread are queued until ShowRenderedChanges runs on the editor's timer.
 */
#include "IPlugAAX.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_Enums.h"
#include "IPlugAAXDescribe.h"
#include "IPlug_include_in_plug_src.h"
#include "ScopedThreadMark.h"

namespace iplug
{

namespace
{

// Room in the hand-over from the render thread for this many changes of every parameter between
// two ticks of the editor's timer; beyond it every value is shown again.
constexpr int kRenderedChangesPerParam = 4;

// The channel counts of the render procedures: none (index 0), then those of the stem formats.
constexpr size_t kNumStemChannelCounts = std::size(kAAXStemLayouts) + 1;

// Index 0 stands for no channels, so index 1 reads kAAXStemLayouts[0].
constexpr int StemChannels(size_t idx)
{
  return idx == 0 ? 0 : kAAXStemLayouts[idx - 1].channels;
}

// The render procedure of a component whose stems carry the counts at these indices: the
// counts are the component's, whatever the instance was set up for.
template <size_t InIdx, size_t OutIdx>
void RenderComponent(void* const* const contexts[], int32_t nContexts)
{
  IPlugAAX::RenderContexts(contexts, nContexts, StemChannels(InIdx), StemChannels(OutIdx));
}

// RenderComponent for every pair of counts, by input index times the number of counts plus
// output index.
template <size_t... Pairs>
constexpr std::array<AAX_CRenderProc, sizeof...(Pairs)> MakeRenderProcs(
  std::index_sequence<Pairs...>)
{
  // With N counts, pair N+2 becomes input index 1 and output index 2, which is how RenderProcFor
  // indexes the table.
  return {&RenderComponent<Pairs / kNumStemChannelCounts, Pairs % kNumStemChannelCounts>...};
}

// N times N entries; entry 0 passes zero channels both ways, so Render touches no channel through
// it.
constexpr auto kRenderProcs =
  MakeRenderProcs(std::make_index_sequence<kNumStemChannelCounts * kNumStemChannelCounts>());

// The index of the format's channel count among the render procedures' counts, or -1.
int StemChannelIndex(AAX_EStemFormat format)
{
  // Only the count matters: the first index with a matching count is returned, and a format of
  // zero channels matches index 0.
  const int channels = AAX_StemFormatChannelCount(format);
  for (size_t idx = 0; idx < kNumStemChannelCounts; ++idx)
  {
    if (StemChannels(idx) == channels)
      return static_cast<int>(idx);
  }
  return -1;
}

} // namespace

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
: IPlugAPIBase(config)
, IPlugProcessor(config)
, mRenderedChanges(NParams() * kRenderedChangesPerParam)
{
  // Sized once to the maximum channel counts; EffectInit points the entries into mConvertBuffer.
  for (const ERoute route : {kInput, kOutput})
    mConvertPointers[route].resize(static_cast<size_t>(MaxNChannels(route)), nullptr);
}

void IPlugAAX::SetLatency(int latency)
{
  IPlugProcessor::SetLatency(latency);
  // Reports the latency as the base stored it, which may differ from the argument.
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
  // Names longer than 63 characters are cut, and the terminator always fits.
  std::snprintf(pInfo->mName, sizeof(pInfo->mName), "%s", pParam->GetName());
  pInfo->mMin = pParam->GetMin();
  pInfo->mMax = pParam->GetMax();
  pInfo->mDefault = pParam->GetDefault();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(int32_t index, double normalizedValue)
{
  IParam* pParam = GetParam(index);
  if (!pParam || std::isnan(normalizedValue))
    return AAX_ERROR_INVALID_ARGUMENT;
  pParam->SetNormalized(normalizedValue);
  // The value is set before OnParamChange sees it, then the editor is told; on a thread other than
  // the render thread that happens at once.
  OnParamChange(index, kHost);
  DeliverParamChangeUI(index, kHost);
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(uint32_t* pSize) const
{
  if (!pSize)
    return AAX_ERROR_INVALID_ARGUMENT;
  *pSize = static_cast<uint32_t>(StateSize());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(void* pData, uint32_t size) const
{
  IByteChunk chunk;
  // The whole state is serialised first, because its size is only known afterwards.
  SerializeState(chunk);
  if (!pData || size < static_cast<uint32_t>(chunk.Size()))
    return AAX_ERROR_INVALID_ARGUMENT;
  std::memcpy(pData, chunk.GetData(), static_cast<size_t>(chunk.Size()));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(const void* pData, uint32_t size)
{
  if (!pData)
    return AAX_ERROR_INVALID_ARGUMENT;
  // Whatever follows the state is not read.
  IByteChunk chunk;
  // Copies at most StateSize() bytes: a 1000-byte chunk with a state of 800 bytes loads 800, and a
  // shorter chunk is left for UnserializeState to refuse.
  chunk.PutBytes(pData, static_cast<int>(std::min(size, static_cast<uint32_t>(StateSize()))));
  return UnserializeState(chunk, 0) < 0 ? AAX_ERROR_INVALID_CHUNK : AAX_SUCCESS;
}

bool IPlugAAX::OffersStems(AAX_EStemFormat input, AAX_EStemFormat output) const
{
  for (int i = 0; i < NIOConfigs(); ++i)
  {
    const IOConfig config = GetIOConfig(i);
    // Only bus 0 of each configuration is compared.
    if (GetAPIBusTypeForChannelIOConfig(i, kInput, 0, config) == input &&
        GetAPIBusTypeForChannelIOConfig(i, kOutput, 0, config) == output)
      return true;
  }
  return false;
}

AAX_Result IPlugAAX::EffectInit()
{
  // Cleared first so that any render during set-up outputs silence; a refusal below leaves it
  // cleared.
  mReady.store(false, std::memory_order_relaxed);
  // Needs the controller that Initialize received; it is dereferenced without a check.
  AAX_IACFController& controller = *Controller();

  float sampleRate = 0.f;
  const bool hasRate = controller.GetSampleRate(&sampleRate) == AAX_SUCCESS;
  AAX_EStemFormat formats[2] = {AAX_eStemFormat_None, AAX_eStemFormat_None};
  // A stem the host cannot report counts as none, which only a configuration without that bus
  // accepts.
  if (controller.GetInputStemFormat(&formats[kInput]) != AAX_SUCCESS)
    formats[kInput] = AAX_eStemFormat_None;
  if (controller.GetOutputStemFormat(&formats[kOutput]) != AAX_SUCCESS)
    formats[kOutput] = AAX_eStemFormat_None;
  if (!OffersStems(formats[kInput], formats[kOutput]))
    return AAX_ERROR_UNSUPPORTED_STEM_FORMAT;

  // A rate that the host cannot give, or that is no usable rate, leaves the previous one.
  if (hasRate)
    SetSampleRate(sampleRate);
  for (const ERoute route : {kInput, kOutput})
  {
    mStemChannels[route] = AAX_StemFormatChannelCount(formats[route]);
    // All channels are disconnected, then only the stem's leading ones reconnected: stereo out
    // with eight at most connects 0 and 1, leaving 2 to 7 unconnected.
    SetChannelConnections(route, 0, MaxNChannels(route), false);
    SetChannelConnections(route, 0, mStemChannels[route], true);
  }

  const size_t blockSize = static_cast<size_t>(GetBlockSize());
  const size_t channels = static_cast<size_t>(MaxNChannels(kInput) + MaxNChannels(kOutput));
  // One contiguous region of one block per channel, inputs first: with a block of 512 and two
  // channels each way, input 1 starts at 512 and output 0 at 1024.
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
  // The host copies the pointer's bytes into each context's kFieldInstance field. The release
  // store pairs with Render's acquire load, so buffers written above are seen once mReady is set.
  const AAX_Result posted = controller.PostPacket(kFieldInstance, &pInstance, sizeof(pInstance));
  mReady.store(posted == AAX_SUCCESS, std::memory_order_release);
  return posted;
}

AAX_CRenderProc IPlugAAX::RenderProcFor(AAX_EStemFormat input, AAX_EStemFormat output)
{
  const int inIdx = StemChannelIndex(input);
  const int outIdx = StemChannelIndex(output);
  if (inIdx < 0 || outIdx < 0)
    return kRenderProcs[0];
  // Example: input index 1 and output index 2 with N counts select entry N+2.
  return kRenderProcs[static_cast<size_t>(inIdx) * kNumStemChannelCounts +
                      static_cast<size_t>(outIdx)];
}

void IPlugAAX::RenderContexts(void* const* const contexts[], int32_t nContexts, int nIn,
                              int nOut)
{
  // Null context arrays, null field lists and contexts without a posted instance are skipped.
  for (int32_t i = 0; contexts && i < nContexts; ++i)
  {
    void* const* fields = contexts[i];
    const auto* ppInstance =
      fields ? static_cast<IPlugAAX* const*>(fields[kFieldInstance]) : nullptr;
    if (ppInstance && *ppInstance)
      (*ppInstance)->Render(fields, nIn, nOut);
  }
}

bool IPlugAAX::IsRenderThread() const
{
  // Compares against the id that Render's ScopedThreadMark holds in mRenderThread for the length
  // of the call.
  return mRenderThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void IPlugAAX::DeliverParamChangeUI(int paramIdx, EParamSource source)
{
  if (IsRenderThread())
    mRenderedChanges.Push(paramIdx, 0.0);
  else
    IPlugAPIBase::DeliverParamChangeUI(paramIdx, source);
}

void IPlugAAX::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (IsRenderThread())
    mRenderedChanges.Push(paramIdx, 0.0);
  else
    IPlugAPIBase::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

// The values now, not those of the moment they were queued: a later edit on this thread may
// have shown a newer one already.
void IPlugAAX::ShowRenderedChanges()
{
  // Read before draining, so an overflow is answered by one full resend rather than by the partial
  // queue.
  const bool lost = mRenderedChanges.TakeOverflow();
  for (ParamChangeQueue::Entry entry; mRenderedChanges.Pop(entry);)
  {
    // The queue is still emptied on overflow, so the next tick starts clean.
    if (!lost)
    {
      const double now = GetParam(entry.mParamIdx)->GetNormalized();
      IPlugAPIBase::SendParameterValueFromDelegate(entry.mParamIdx, now, true);
    }
  }
  if (lost)
    SendCurrentParamValuesFromDelegate();
}

void IPlugAAX::Render(void* const* fields, int nIn, int nOut)
{
  const ScopedThreadMark renderThread(mRenderThread);
  float* const* inputs = static_cast<float* const*>(fields[kFieldAudioIn]);
  float* const* outputs = static_cast<float* const*>(fields[kFieldAudioOut]);
  const auto* pNumFrames = static_cast<const int32_t*>(fields[kFieldBufferLength]);
  // Without outputs or frames nothing is written at all.
  if (!outputs || !pNumFrames || *pNumFrames <= 0)
    return;
  const int nFrames = *pNumFrames;
  // The acquire load pairs with EffectInit's release store; mismatched counts come from another
  // component than the one accepted, and get silence over only their own channels.
  if (!mReady.load(std::memory_order_acquire) || nIn != mStemChannels[kInput] ||
      nOut != mStemChannels[kOutput])
  {
    OutputSilence(outputs, nOut, nFrames);
    return;
  }

  // Without input pointers the processor runs with no input channels attached.
  if (!inputs)
    nIn = 0;
  const int blockSize = GetBlockSize();
  sample** convertedInputs = mConvertPointers[kInput].data();
  sample** convertedOutputs = mConvertPointers[kOutput].data();
  for (int done = 0; done < nFrames;)
  {
    // Chunks never exceed the block size that the buffers were sized for: 1300 frames with a block
    // of 512 run as 512, 512 and 276.
    const int chunk = std::min(blockSize, nFrames - done);
    for (int ch = 0; ch < nIn; ++ch)
    {
      sample* pConverted = convertedInputs[ch];
      const float* pHost = inputs[ch];
      for (int i = 0; i < chunk; ++i)
        pConverted[i] = pHost ? pHost[done + i] : 0.0;
    }

    // Attached again for every chunk, before processing, so the processor sees this call's channel
    // counts.
    AttachBuffers(kInput, 0, nIn, convertedInputs);
    AttachBuffers(kOutput, 0, nOut, convertedOutputs);
    ProcessBuffers(sample{}, chunk);

    for (int ch = 0; ch < nOut; ++ch)
    {
      float* pHost = outputs[ch];
      // Missing host output channels are skipped; their converted samples are dropped.
      if (!pHost)
        continue;
      const sample* pConverted = convertedOutputs[ch];
      for (int i = 0; i < chunk; ++i)
        pHost[done + i] = static_cast<float>(pConverted[i]);
    }
    done += chunk;
  }
}

void IPlugAAX::OutputSilence(float* const* outputs, int nOut, int nFrames)
{
  for (int ch = 0; ch < nOut; ++ch)
  {
    // Channels that the host left null are skipped.
    if (outputs[ch])
      std::fill_n(outputs[ch], nFrames, 0.f);
  }
}

AAX_IEffectParameters* CreateAAXEffectParameters()
{
  try
  {
    // Assumes MakePlug builds an IPlugAAX; any exception it throws becomes a null result below.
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
  // The nothrow form gives nullptr when allocation fails, matching the procedure's contract.
  return new (std::nothrow) AAX_CEffectGUI_IPLUG;
}

} // namespace iplug
