/*
 * Runs an audio processor on its own thread, feeding it fixed-size 32-bit blocks of seeded noise
 * on one input and one output bus. Other threads add parameter points with Queue; each block moves
 * them under mMutex into the input changes, calls process() under the process lock alone, then
 * records the block, any failure and how many points it delivered, and wakes WaitForDelivery. Stop
 * sets a flag that Run reads before each block, so at least one more block runs before the thread
 * ends and is joined.
 */
#include "HostAudioThread.h"

#include <chrono>
#include <random>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace bundletest {

ProcessData Block32(AudioBusBuffers& input, AudioBusBuffers& output, int frames,
                    IParameterChanges* changes) {
  ProcessData data;
  data.symbolicSampleSize = kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &input;
  data.outputs = &output;
  data.inputParameterChanges = changes;
  return data;
}

HostAudioThread::HostAudioThread(IAudioProcessor* processor, int channels, int frames)
    : mProcessor(processor),
      mFrames(frames),
      mInput(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames))),
      mOutput(mInput) {
  // The fixed seed gives the same noise in every run.
  std::mt19937 generator(5);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (auto& channel : mInput) {
    for (float& value : channel) {
      value = noise(generator);
    }
    mInputPointers.push_back(channel.data());
  }
  for (auto& channel : mOutput) {
    mOutputPointers.push_back(channel.data());
  }
  mInputBus.numChannels = channels;
  mInputBus.channelBuffers32 = mInputPointers.data();
  mOutputBus.numChannels = channels;
  mOutputBus.channelBuffers32 = mOutputPointers.data();
  // Started last, once every buffer and bus the thread reads is in place.
  mThread = std::thread([this] { Run(); });
}

HostAudioThread::~HostAudioThread() { Stop(); }

void HostAudioThread::Queue(ParamID id, double value) {
  std::lock_guard lock(mMutex);
  mQueued.emplace_back(id, value);
  ++mQueuedCount;
}

void HostAudioThread::WaitForDelivery() {
  std::unique_lock lock(mMutex);
  // The target is fixed at the call; any block that starts after it sets mDeliveredCount to at
  // least this.
  const std::int64_t target = mQueuedCount;
  mDelivered.wait(lock, [&] { return mDeliveredCount >= target; });
}

void HostAudioThread::Stop() {
  {
    std::lock_guard lock(mMutex);
    mStop = true;
  }
  if (mThread.joinable()) {
    mThread.join();
  }
}

std::int64_t HostAudioThread::Blocks() const {
  std::lock_guard lock(mMutex);
  return mBlocks;
}

int HostAudioThread::Failures() const {
  std::lock_guard lock(mMutex);
  return mFailures;
}

void HostAudioThread::Run() {
  for (;;) {
    bool stop = false;
    {
      std::lock_guard lock(mMutex);
      stop = mStop;
    }
    ProcessOneBlock();
    if (stop) {
      return;
    }
    // The engine waits for the next period of the sound card.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void HostAudioThread::ProcessOneBlock() {
  std::int64_t taken = 0;
  {
    std::lock_guard lock(mMutex);
    for (const auto& [id, value] : mQueued) {
      mInputChanges.AddChange(id, 0, value);
    }
    mQueued.clear();
    // taken is the count at this moment, so points queued while process() runs count only for the
    // next block.
    taken = mQueuedCount;
  }
  ProcessData data = Block32(mInputBus, mOutputBus, mFrames, &mInputChanges);
  data.outputParameterChanges = &mOutputChanges;
  tresult result = kResultOk;
  {
    std::lock_guard processLock(mProcessLock);
    result = mProcessor->process(data);
  }
  mInputChanges.Clear();
  mOutputChanges.Clear();
  {
    std::lock_guard lock(mMutex);
    ++mBlocks;
    mFailures += result != kResultOk;
    mDeliveredCount = taken;
  }
  mDelivered.notify_all();
}

}  // namespace bundletest
