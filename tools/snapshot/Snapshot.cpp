// veltoran-snapshot: draws the editor of a Veltoran instance made in this process into a PNG.
//
//   veltoran-snapshot OUT.png [--scale S] [--preset NAME] [--param NAME=VALUE]... [--mono]
//                     [--value-entry NAME] [--resources DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <strings.h>
#include <vector>

#include "HeadlessBackend.h"
#include "IGraphics.h"
#include "IPlug_include_in_plug_src.h"
#include "SnapshotOptions.h"
#include "Veltoran.h"

using namespace Steinberg;
using namespace iplug::igraphics;
using snapshot::SnapshotOptions;
using snapshot::UsageError;

namespace
{

// The instance could not be brought to draw its editor; the message is one line.
class SnapshotError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// A plug-in object as the VST3 module makes it, initialised as a host initialises it and given
// back when done.
class Instance
{
public:
  Instance() : mPlug(static_cast<Veltoran*>(iplug::MakePlug(iplug::InstanceInfo{})))
  {
    Component().initialize(nullptr);
  }
  ~Instance()
  {
    mPlug->CloseWindow();
    Component().setActive(false);
    Component().terminate();
    Component().release();
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  Veltoran& Plug() { return *mPlug; }
  Vst::IComponent& Component() { return *mPlug; }
  Vst::IAudioProcessor& Processor() { return *mPlug; }

private:
  Veltoran* mPlug;
};

std::string Join(const std::vector<std::string>& names)
{
  std::string joined;
  for (const std::string& name : names)
    joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

void RecallPreset(Veltoran& plug, const std::string& name)
{
  std::vector<std::string> names;
  for (int i = 0; i < plug.NPresets(); ++i)
  {
    if (name == plug.GetPresetName(i))
    {
      plug.RestorePreset(i);
      return;
    }
    names.push_back(plug.GetPresetName(i));
  }
  throw UsageError("no preset '" + name + "'; the presets are " + Join(names));
}

// Whether the text, spaces around it aside, is one of the parameter's value texts, which the
// parameter reads before numbers ("50mS" is LowsRange's, not the number 50).
bool IsValueText(const iplug::IParam& param, const std::string& text)
{
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  for (int i = 0; i < param.NDisplayTexts(); ++i)
  {
    if (strcasecmp(param.GetDisplayTextAtIdx(i), trimmed.c_str()) == 0)
      return true;
  }
  return false;
}

// The value as typed, in the parameter's range: a number (with or without its unit) or one of
// its value texts.
void SetParameter(Veltoran& plug, const snapshot::ParameterSetting& setting)
{
  std::vector<std::string> names;
  for (int i = 0; i < plug.NParams(); ++i)
  {
    iplug::IParam& param = *plug.GetParam(i);
    if (setting.name != param.GetName())
    {
      names.push_back(param.GetName());
      continue;
    }
    double value = 0.;
    if (!param.TryStringToValue(setting.value.c_str(), value))
      throw UsageError("'" + setting.value + "' is no value of " + setting.name);
    char* end = nullptr;
    const double typed = std::strtod(setting.value.c_str(), &end);
    if (!IsValueText(param, setting.value) && end != setting.value.c_str() &&
        (typed < param.GetMin() || typed > param.GetMax()))
    {
      std::ostringstream message;
      message << setting.name << "=" << setting.value << " lies outside " << param.GetMin()
              << " .. " << param.GetMax();
      throw UsageError(message.str());
    }
    param.Set(value);
    plug.OnParamChange(i, iplug::kHost);
    return;
  }
  throw UsageError("no parameter '" + setting.name + "'; the parameters are " + Join(names));
}

// One block of a mono track, so that the idle tick finds the instance mono.
void ProcessMonoBlock(Instance& instance)
{
  constexpr int kFrames = 512;
  Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kFrames, 48000.0};
  if (instance.Processor().setBusArrangements(&mono, 1, &mono, 1) != kResultTrue ||
      instance.Processor().setupProcessing(setup) != kResultOk ||
      instance.Component().setActive(true) != kResultOk)
    throw SnapshotError("the instance refuses a mono set-up");
  std::vector<float> in(kFrames), out(kFrames);
  float* ins[] = {in.data()};
  float* outs[] = {out.data()};
  Vst::AudioBusBuffers input{};
  input.numChannels = 1;
  input.channelBuffers32 = ins;
  Vst::AudioBusBuffers output{};
  output.numChannels = 1;
  output.channelBuffers32 = outs;
  Vst::ProcessData data;
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = kFrames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &input;
  data.outputs = &output;
  instance.Processor().setProcessing(true);
  const tresult processed = instance.Processor().process(data);
  instance.Processor().setProcessing(false);
  if (processed != kResultOk)
    throw SnapshotError("the instance refuses to process a mono block");
}

// A double click in the middle of the parameter's visible control, as a user opens its value
// entry.
void OpenValueEntry(IGraphics& g, const std::string& name)
{
  IControl* pControl = nullptr;
  g.ForAllControls([&](IControl& control) {
    const iplug::IParam* pParam = control.GetParam();
    if (pParam && name == pParam->GetName() && !control.IsHidden())
      pControl = &control;
  });
  if (!pControl)
    throw UsageError("no control of '" + name + "' is shown");
  const IRECT bounds = pControl->GetTargetRECT();
  const IMouseMod left(true);
  g.OnMouseDblClick(bounds.MW(), bounds.MH(), left);
  g.OnMouseUp(bounds.MW(), bounds.MH(), left);
  if (!g.GetValueEntry())
    throw UsageError("the control of " + name + " opens no value entry");
}

// The exit code: 0 when the picture is written, 1 when the editor did not open (the framework
// has then written one line naming the resource it could not load).
int Snapshot(const SnapshotOptions& options)
{
  if (!std::filesystem::is_directory(options.resources))
    throw UsageError("no resource folder '" + options.resources + "'");

  Instance instance;
  Veltoran& plug = instance.Plug();
  if (options.preset)
    RecallPreset(plug, *options.preset);
  for (const snapshot::ParameterSetting& setting : options.parameters)
    SetParameter(plug, setting);
  if (options.mono)
    ProcessMonoBlock(instance);

  auto makeGraphics = plug.mMakeGraphicsFunc;
  plug.mMakeGraphicsFunc = [&]() {
    IGraphics* pGraphics = makeGraphics();
    pGraphics->SetResourcePaths({options.resources});
    return pGraphics;
  };
  plug.OpenWindow(nullptr);
  if (!plug.GetUI())
    return 1;
  IGraphics& g = *plug.GetUI();
  auto backend = std::make_unique<HeadlessBackend>(static_cast<float>(options.scale));
  HeadlessBackend& screen = *backend;
  g.AttachBackend(std::move(backend));
  plug.OnTimer();
  if (options.valueEntry)
    OpenValueEntry(g, *options.valueEntry);
  g.DrawDirty();
  if (!screen.WritePNG(options.outputPath))
    throw SnapshotError("cannot write '" + options.outputPath + "'");
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  SnapshotOptions options;
  try
  {
    options = snapshot::ParseSnapshotOptions(std::vector<std::string>(argv + 1, argv + argc),
                                             VELTORAN_BUNDLE_RESOURCES);
    if (options.help)
    {
      std::fputs(snapshot::kSnapshotUsage, stdout);
      return 0;
    }
    return Snapshot(options);
  }
  catch (const UsageError& error)
  {
    std::fprintf(stderr, "veltoran-snapshot: %s\n", error.what());
    return 2;
  }
  catch (const std::exception& error)
  {
    std::fprintf(stderr, "veltoran-snapshot: %s\n", error.what());
    return 1;
  }
}
