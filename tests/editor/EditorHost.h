// A Veltoran instance made in this process as the VST3 module makes it (iplug::MakePlug) and
// driven through its VST3 interfaces as a host drives it: initialize with a run loop, a
// component handler that records the edits, a process set-up, blocks through process() on the
// calling thread and the idle timer from the run loop. Its editor opens offscreen on the
// calling thread, which is the user-interface thread, with the images and font of the built
// bundle (or of another folder).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentHandler.h"
#include "HeadlessBackend.h"
#include "HostApplication.h"
#include "IGraphics.h"
#include "ParameterChanges.h"
#include "RunLoop.h"
#include "Veltoran.h"

namespace editortest
{

// The built bundle's Contents/Resources.
std::string BundleResources();

// What the component handler saw of one parameter, in order: "begin", "perform 0.25", "end".
using EditLog = std::vector<std::string>;

class EditorHost
{
public:
  static constexpr int kBlockFrames = 256;

  // Stereo or mono in and out, set up at 48 kHz and processing.
  explicit EditorHost(int channels = 2);
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  Veltoran& Plug() { return *mPlug; }
  Steinberg::Vst::IComponent& Component() { return *mPlug; }
  Steinberg::Vst::IAudioProcessor& Processor() { return *mPlug; }
  vst3host::ComponentHandler& Handler() { return mHandler; }
  double Value(int paramIdx) { return mPlug->GetParam(paramIdx)->Value(); }
  // The component handler's calls for one parameter since the last ClearEdits.
  EditLog Edits(int paramIdx) const;
  void ClearEdits() { mHandler.ClearCalls(); }

  // Opens the editor with its resources from the folder, as the host's view would (on this
  // thread); true when it opened. Each opening makes a new graphics context.
  bool OpenEditor(const std::string& resources = BundleResources());
  void CloseEditor() { mPlug->CloseWindow(); }
  int ContextsMade() const { return mContextsMade; }
  iplug::igraphics::IGraphics& G() { return *mPlug->GetUI(); }
  iplug::igraphics::HeadlessBackend& Screen();
  // Draws what is dirty, then reads a pixel of the editor (pixels at the current scale).
  iplug::igraphics::IColor Pixel(int x, int y);

  // Host automation of a plain value: the controller hears of it (setParamNormalized) and the
  // value comes with the next block, as hosts send it.
  void Automate(int paramIdx, double plain);
  // The track becomes mono or stereo: processing stops, the buses are arranged for the channel
  // count, and processing starts again, as a host does when the user changes the track.
  void SetChannels(int channels);
  // A program of the host's program list, chosen with the next block.
  void ChoosePreset(int presetIdx);
  // One block of noise through process(), with what was queued for it.
  void ProcessBlock();
  // The output of the last block, per channel.
  const std::vector<std::vector<float>>& Output() const { return mOutput; }
  // Automate, then the block that brings the value and the idle tick that shows it.
  void Set(int paramIdx, double plain);
  // The next tick of the plug-in's idle timer, from the run loop.
  void IdleTick();

  // Pointer gestures on the open editor, positions in layout units. A drag presses, moves by
  // (dX, dY) in steps and releases.
  void Drag(float x, float y, float dX, float dY, iplug::igraphics::IMouseMod mod = {},
            int steps = 4);
  void Click(float x, float y, iplug::igraphics::IMouseMod mod = {});
  void DoubleClick(float x, float y);
  // Keys to the open value entry: the text, then Enter.
  void Type(const std::string& text);

  // The controls of the open editor bound to the parameter, in attach order.
  std::vector<iplug::igraphics::IControl*> ControlsOf(int paramIdx);
  // The one visible control bound to the parameter; nullptr (and a failure) when not one.
  iplug::igraphics::IControl* VisibleControlOf(int paramIdx);
  // The text of a distance readout.
  std::string Readout(int tag);

private:
  // Noise in, room for the output, for the channel count.
  void MakeBuffers(int channels);
  // Buses for the channel count, set up at 48 kHz, active and processing.
  void StartProcessing();

  vst3host::RunLoop mRunLoop;
  vst3host::HostApplication mHostApplication{"Veltoran editor tests", &mRunLoop};
  vst3host::ComponentHandler mHandler;
  Veltoran* mPlug;
  int mChannels = 0;
  std::string mResources;
  int mContextsMade = 0;

  vst3host::ParameterChanges mChanges;
  std::vector<std::vector<float>> mInput;
  std::vector<std::vector<float>> mOutput;
  std::vector<float*> mInputPointers;
  std::vector<float*> mOutputPointers;
};

} // namespace editortest
