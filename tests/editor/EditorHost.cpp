/*
 * Builds a Veltoran instance and drives it through its VST3 interfaces on the calling thread. The
 * constructor wraps the plug-in's graphics factory so that each context reads its resources from
 * mResources and is counted, then initializes the plug-in, installs the recording handler and
 * starts processing. Automate and ChoosePreset only queue changes in mChanges; ProcessBlock hands
 * them to process() and clears them. The gesture helpers go through G(), so they need an open
 * editor. The destructor closes the window, stops, deactivates and terminates the plug-in, then
 * expects its last release to reach zero.
 */
#include "EditorHost.h"

#include <cstdio>
#include <random>

#include "HostAudioThread.h"
#include "IPlug_include_in_plug_src.h"
#include "ITextControl.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace iplug::igraphics;

namespace editortest
{

std::string BundleResources() { return VELTORAN_BUNDLE_RESOURCES; }

EditorHost::EditorHost(int channels)
  : mPlug(static_cast<Veltoran*>(iplug::MakePlug(iplug::InstanceInfo{})))
{
  MakeBuffers(channels);

  // Every context the plug-in makes looks for its resources in the folder of the opening.
  auto makeGraphics = mPlug->mMakeGraphicsFunc;
  // The lambda reads mResources at each creation, so it uses whatever folder OpenEditor stored
  // just before OpenWindow.
  mPlug->mMakeGraphicsFunc = [this, makeGraphics]() {
    IGraphics* pGraphics = makeGraphics();
    pGraphics->SetResourcePaths({mResources});
    ++mContextsMade;
    return pGraphics;
  };

  IComponent* pComponent = mPlug;
  EXPECT_EQ(pComponent->initialize(&mHostApplication), kResultOk);
  static_cast<IEditController*>(mPlug)->setComponentHandler(&mHandler);
  StartProcessing();
}

void EditorHost::MakeBuffers(int channels)
{
  mChannels = channels;
  mInput.assign(static_cast<size_t>(channels), std::vector<float>(kBlockFrames));
  // The copy is made before the noise is written, so the output starts as silent channels of
  // kBlockFrames samples.
  mOutput = mInput;
  mInputPointers.clear();
  mOutputPointers.clear();
  // A fixed seed gives the same noise in every run and on every rebuild of the buffers.
  std::mt19937 generator(3);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (auto& channel : mInput)
  {
    for (float& sample : channel)
      sample = noise(generator);
    // The pointers are rebuilt on every call because assign can move the channels' storage.
    mInputPointers.push_back(channel.data());
  }
  for (auto& channel : mOutput)
    mOutputPointers.push_back(channel.data());
}

void EditorHost::StartProcessing()
{
  IAudioProcessor* pProcessor = mPlug;
  // Any count other than 1 is arranged as stereo, the same for the one input and the one output
  // bus.
  SpeakerArrangement arrangement = mChannels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
  EXPECT_EQ(pProcessor->setBusArrangements(&arrangement, 1, &arrangement, 1), kResultTrue);
  ProcessSetup setup{kRealtime, kSample32, kBlockFrames, 48000.0};
  EXPECT_EQ(pProcessor->setupProcessing(setup), kResultOk);
  EXPECT_EQ(static_cast<IComponent*>(mPlug)->setActive(true), kResultOk);
  EXPECT_EQ(pProcessor->setProcessing(true), kResultOk);
}

void EditorHost::SetChannels(int channels)
{
  // The steps undo StartProcessing in reverse before the buffers and buses change.
  EXPECT_EQ(static_cast<IAudioProcessor*>(mPlug)->setProcessing(false), kResultOk);
  EXPECT_EQ(static_cast<IComponent*>(mPlug)->setActive(false), kResultOk);
  MakeBuffers(channels);
  StartProcessing();
}

EditorHost::~EditorHost()
{
  mPlug->CloseWindow();
  static_cast<IAudioProcessor*>(mPlug)->setProcessing(false);
  IComponent* pComponent = mPlug;
  pComponent->setActive(false);
  pComponent->terminate();
  // Zero means no reference to the plug-in is left.
  EXPECT_EQ(pComponent->release(), 0u);
}

EditLog EditorHost::Edits(int paramIdx) const
{
  EditLog log;
  for (const vst3host::HandlerCall& call : mHandler.GetCalls())
  {
    // restartComponent calls are skipped, as are calls for other parameters.
    if (call.kind == vst3host::HandlerCall::kRestartComponent ||
        call.id != static_cast<ParamID>(paramIdx))
      continue;
    if (call.kind == vst3host::HandlerCall::kBeginEdit)
      log.push_back("begin");
    else if (call.kind == vst3host::HandlerCall::kEndEdit)
      log.push_back("end");
    else
    {
      char text[32];
      // %g keeps the text short: 0.5625 prints as "perform 0.5625", 1.0 as "perform 1".
      std::snprintf(text, sizeof(text), "perform %g", call.value);
      log.push_back(text);
    }
  }
  return log;
}

bool EditorHost::OpenEditor(const std::string& resources)
{
  mResources = resources;
  mPlug->OpenWindow(nullptr);
  // A failed opening leaves no UI, so a bad resource folder gives false.
  return mPlug->GetUI() != nullptr;
}

HeadlessBackend& EditorHost::Screen() { return *static_cast<HeadlessBackend*>(G().GetBackend()); }

IColor EditorHost::Pixel(int x, int y)
{
  G().DrawDirty();
  return Screen().GetPixel(x, y);
}

void EditorHost::Automate(int paramIdx, double plain)
{
  // For the trim's range of -6..6 dB, 3 dB becomes 0.75.
  const double normalized = mPlug->GetParam(paramIdx)->ToNormalized(plain);
  static_cast<IEditController*>(mPlug)->setParamNormalized(static_cast<ParamID>(paramIdx),
                                                            normalized);
  // Offset 0 puts the change at the block's first sample.
  mChanges.AddChange(static_cast<ParamID>(paramIdx), 0, normalized);
}

void EditorHost::ChoosePreset(int presetIdx)
{
  mChanges.AddChange(iplug::IPlugVST3::kPresetParamId, 0,
                     static_cast<double>(presetIdx) / (mPlug->NPresets() - 1));
}

void EditorHost::ProcessBlock()
{
  AudioBusBuffers input{};
  input.numChannels = mChannels;
  input.channelBuffers32 = mInputPointers.data();
  AudioBusBuffers output{};
  output.numChannels = mChannels;
  output.channelBuffers32 = mOutputPointers.data();
  ProcessData data = bundletest::Block32(input, output, kBlockFrames, &mChanges);
  EXPECT_EQ(static_cast<IAudioProcessor*>(mPlug)->process(data), kResultOk);
  // Clearing afterwards makes each queued change go with exactly one block.
  mChanges.Clear();
}

void EditorHost::Set(int paramIdx, double plain)
{
  Automate(paramIdx, plain);
  ProcessBlock();
  IdleTick();
}

void EditorHost::IdleTick()
{
  // The plug-in's timer is the run loop's only one: due within its period of 20 ms.
  for (int attempt = 0; attempt < 10; ++attempt)
  {
    // Each attempt waits up to 50 ms, so the wait ends after about 500 ms.
    if (mRunLoop.RunOnce(50) > 0)
      return;
  }
  ADD_FAILURE() << "the idle timer did not fire";
}

void EditorHost::Drag(float x, float y, float dX, float dY, IMouseMod mod, int steps)
{
  mod.L = true;
  G().OnMouseDown(x, y, mod);
  for (int i = 1; i <= steps; ++i)
    G().OnMouseDrag(x + dX * i / steps, y + dY * i / steps, dX / steps, dY / steps, mod);
  G().OnMouseUp(x + dX, y + dY, mod);
}

void EditorHost::Click(float x, float y, IMouseMod mod)
{
  mod.L = true;
  G().OnMouseDown(x, y, mod);
  G().OnMouseUp(x, y, mod);
}

void EditorHost::DoubleClick(float x, float y)
{
  Click(x, y);
  const IMouseMod left(true);
  // The double click comes after a full click and needs its own release, as a real pointer sends
  // them.
  G().OnMouseDblClick(x, y, left);
  G().OnMouseUp(x, y, left);
}

void EditorHost::Type(const std::string& text)
{
  for (const char c : text)
    G().OnKeyDown(0, 0, IKeyPress(std::string(1, c).c_str()));
  G().OnKeyDown(0, 0, IKeyPress("", kVK_RETURN));
}

std::vector<IControl*> EditorHost::ControlsOf(int paramIdx)
{
  std::vector<IControl*> controls;
  G().ForAllControls([&](IControl& control) {
    if (control.GetParamIdx() == paramIdx)
      controls.push_back(&control);
  });
  return controls;
}

IControl* EditorHost::VisibleControlOf(int paramIdx)
{
  IControl* pVisible = nullptr;
  for (IControl* pControl : ControlsOf(paramIdx))
  {
    if (!pControl->IsHidden())
    {
      // Each extra visible control records a failure, and the last one found is kept.
      EXPECT_EQ(pVisible, nullptr) << "two visible controls of parameter " << paramIdx;
      pVisible = pControl;
    }
  }
  EXPECT_NE(pVisible, nullptr) << "no visible control of parameter " << paramIdx;
  return pVisible;
}

std::string EditorHost::Readout(int tag)
{
  const auto* pReadout = dynamic_cast<const ITextControl*>(G().GetControlWithTag(tag));
  EXPECT_NE(pReadout, nullptr) << "tag " << tag;
  // When the tag is not a text control, the failure is recorded and the text is empty.
  return pReadout ? pReadout->GetStr() : "";
}

} // namespace editortest
