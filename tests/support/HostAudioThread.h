// The host's audio thread for the concurrency tests: processes blocks of noise through a
// plug-in's processor until stopped, each block with the parameter changes that other threads
// queued for it. Like a DAW's engine it holds a process lock around each block, which the host's
// set-up calls take too, so that they never overlap a block.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ParameterChanges.h"
#include "pluginterfaces/ivstaudioprocessor.h"

namespace bundletest {

// One block of 32-bit samples between a main input and a main output bus.
Steinberg::Vst::ProcessData Block32(Steinberg::Vst::AudioBusBuffers& input,
                                    Steinberg::Vst::AudioBusBuffers& output, int frames,
                                    Steinberg::Vst::IParameterChanges* changes);

class HostAudioThread {
public:
  // Blocks of `frames` 32-bit frames on `channels` channels in and out.
  HostAudioThread(Steinberg::Vst::IAudioProcessor* processor, int channels, int frames);
  // Stops the thread if it still runs.
  ~HostAudioThread();

  HostAudioThread(const HostAudioThread&) = delete;
  HostAudioThread& operator=(const HostAudioThread&) = delete;

  // Any thread: a point at offset 0 of the next block.
  void Queue(Steinberg::Vst::ParamID id, double value);
  // Waits until a block has taken everything queued so far; only while the thread runs.
  void WaitForDelivery();
  // Held by the audio thread around each block; a set-up call takes it to come between blocks.
  std::mutex& ProcessLock() { return mProcessLock; }
  // Processes one more block with whatever is still queued, then ends the thread.
  void Stop();

  std::int64_t Blocks() const;
  // Results other than kResultOk that process() gave.
  int Failures() const;

private:
  void Run();
  void ProcessOneBlock();

  Steinberg::Vst::IAudioProcessor* mProcessor;
  int mFrames;
  std::vector<std::vector<float>> mInput;
  std::vector<std::vector<float>> mOutput;
  std::vector<float*> mInputPointers;
  std::vector<float*> mOutputPointers;
  Steinberg::Vst::AudioBusBuffers mInputBus{};
  Steinberg::Vst::AudioBusBuffers mOutputBus{};
  vst3host::ParameterChanges mInputChanges;
  vst3host::ParameterChanges mOutputChanges;

  std::mutex mProcessLock;
  mutable std::mutex mMutex;
  std::condition_variable mDelivered;
  std::vector<std::pair<Steinberg::Vst::ParamID, double>> mQueued;
  std::int64_t mQueuedCount = 0;
  std::int64_t mDeliveredCount = 0;
  std::int64_t mBlocks = 0;
  int mFailures = 0;
  bool mStop = false;
  std::thread mThread;
};

}  // namespace bundletest
