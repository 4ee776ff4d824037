// The built Veltoran bundle driven from two threads at once, as DAWs drive it: process() runs
// on the host's audio thread while another thread restores state, chooses programs, sets values
// or makes set-up calls between blocks. Each test checks where the instance ends: its values,
// and that it plays as its own state says. The ThreadSanitizer tree of the suite runs them to
// find data races; the first test finds an allocation on an audio thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "BundleFixture.h"
#include "HostAudioThread.h"
#include "RunLoop.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;
using namespace bundletest;

namespace {

constexpr int kBlock = 256;
constexpr int kRounds = 60;

// A module whose factory received the host's run loop, as the SDK's hosts give it.
class VeltoranBundleThreadTest : public ::testing::Test {
protected:
  void SetUp() override {
    mModule = std::make_unique<PluginModule>(BundlePath());
    ASSERT_TRUE(mModule->SetHostContext(&mFactoryContext));
    mPlugin = NewInstance();
    mPlugin->Configure({.sampleRate = 48000, .maxBlockSize = kBlock});
    mPlugin->Activate();
  }

  void TearDown() override {
    if (mPlugin) {
      EXPECT_EQ(mPlugin->Close(), 0u);
    }
  }

  std::unique_ptr<PluginInstance> NewInstance() {
    return std::make_unique<PluginInstance>(*mModule, mModule->FindAudioEffect().cid);
  }

  ParamID Id(const std::string& title) const { return PluginParameter(*mPlugin, title).id; }
  ParamID ProgramId() const { return mPlugin->FindProgramChangeParameter()->id; }
  double ProgramValue(int program) const {
    return AsHostSends(static_cast<double>(program) / mPlugin->FindProgramChangeParameter()->stepCount);
  }

  // A state that the instance takes on from the given settings, every other value at its default.
  PluginState StateOf(const std::vector<Setting>& settings) {
    std::unique_ptr<PluginInstance> source = NewInstance();
    SetPlain(*source, settings);
    EXPECT_EQ(source->Flush(), kResultOk);
    const PluginState state = source->SaveState();
    EXPECT_EQ(source->Close(), 0u);
    return state;
  }

  // After the threads have stopped: the instance plays as a fresh one given its saved state.
  // Both first play silence long enough to empty every delay, ring and transform, then the same
  // noise. Their transforms run in blocks of another phase, so the outputs agree to the float
  // rounding of the transform, not bit for bit; a kernel or gain that missed a change differs
  // by far more.
  void ExpectPlaysAsItsStateSays() {
    // The edits that the plug-in reported while values were restored are its own corrections
    // of those values; this host's audio thread does not echo them.
    mPlugin->GetComponentHandler().TakePendingEdits();
    std::unique_ptr<PluginInstance> reference = NewInstance();
    ASSERT_EQ(reference->LoadState(mPlugin->SaveState()), kResultOk);
    reference->Configure(mPlugin->GetConfig());
    reference->Activate();
    const size_t silence = mPlugin->GetLatency() + 4 * 16384;
    const Channels<float> quiet(2, std::vector<float>(silence));
    const Channels<float> noise = Noise<float>(2, mPlugin->GetLatency() + 8192, 9);
    Process(*mPlugin, quiet, kBlock);
    Process(*reference, quiet, kBlock);
    const Channels<float> played = Process(*mPlugin, noise, kBlock);
    const Channels<float> expected = Process(*reference, noise, kBlock);
    for (size_t c = 0; c < 2; ++c) {
      float worst = 0.f;
      for (size_t t = 0; t < played[c].size(); ++t) {
        worst = std::max(worst, std::fabs(played[c][t] - expected[c][t]));
      }
      EXPECT_LT(worst, 1e-4f) << "channel " << c;
      EXPECT_TRUE(std::any_of(expected[c].begin(), expected[c].end(), [](float x) { return x != 0.f; }));
    }
    EXPECT_EQ(reference->Close(), 0u);
  }

  RunLoop mRunLoop;
  HostApplication mFactoryContext{"Veltoran thread tests", &mRunLoop};  // outlives the module
  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mPlugin;
};

// Settings with the split band on, so that the crossover's frequency, the band gains and the
// advances all show in the audio.
std::vector<Setting> FirstSettings() {
  return {{"SplitBand", 1}, {"Freq", 300},       {"Solo-L", 1},   {"LowsRange", 0},
          {"AheadLow15", -4}, {"HighsRange", 1}, {"AheadHigh50", -20}, {"Wet", -3},
          {"Dry", -12},     {"Mode", 1},         {"LowTrim", 2}};
}

std::vector<Setting> SecondSettings() {
  return {{"SplitBand", 1}, {"Freq", 2500}, {"Solo-H", 1},  {"LowsRange", 1}, {"AheadLow50", -33},
          {"HighsRange", 0}, {"AheadHigh15", -7}, {"Pol-L", 1}, {"Mode", 0},   {"IOTrim", -2}};
}

// A DAW's engine thread exists before the plug-in's module is loaded. Its first block must not
// allocate, not even through malloc behind the program's back: thread-local storage of a module
// loaded later is allocated by the first access on each older thread.
TEST(VeltoranBundleAudioThread, FirstBlockOnAThreadOlderThanTheModuleAllocatesNothing) {
  if (!AllocationCounter::SeesMalloc()) {
    GTEST_SKIP() << "a sanitizer owns malloc in this build";
  }
  std::mutex mutex;
  std::condition_variable wake;
  IAudioProcessor* processor = nullptr;
  ProcessData* block = nullptr;
  bool done = false;
  std::int64_t allocations = -1;
  tresult result = kInternalError;
  std::thread engine([&] {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return block != nullptr; });
    {
      const AllocationCounter::Scope scope;
      result = processor->process(*block);
      allocations = scope.Allocations();
    }
    done = true;
    wake.notify_all();
  });

  PluginModule module(BundlePath());
  PluginInstance plugin(module, module.FindAudioEffect().cid);
  plugin.Configure({.sampleRate = 48000, .maxBlockSize = kBlock});
  plugin.Activate();
  std::vector<float> left(kBlock, 0.25f);
  std::vector<float> right(kBlock, -0.25f);
  float* channels[] = {left.data(), right.data()};
  AudioBusBuffers inputBus{};
  inputBus.numChannels = 2;
  inputBus.channelBuffers32 = channels;
  AudioBusBuffers outputBus = inputBus;
  ParameterChanges changes;
  changes.AddChange(plugin.FindProgramChangeParameter()->id, 0, 4.0 / 13);
  changes.AddChange(PluginParameter(plugin, "Freq").id, 0, 0.25);
  ProcessData data = Block32(inputBus, outputBus, kBlock, &changes);
  {
    std::lock_guard lock(mutex);
    processor = plugin.GetProcessor();
    block = &data;
  }
  wake.notify_all();
  {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return done; });
  }
  engine.join();
  EXPECT_EQ(result, kResultOk);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(plugin.Close(), 0u);
}

// The factory's run loop drives the idle timer: a program chosen through the controller is
// reported to the host (restartComponent) at the next tick, outside the host's own call.
TEST_F(VeltoranBundleThreadTest, TheFactorysRunLoopTellsTheHostOfAProgram) {
  mPlugin->HandleRestartRequests();
  ASSERT_EQ(mPlugin->GetController()->setParamNormalized(ProgramId(), ProgramValue(4)), kResultTrue);
  EXPECT_EQ(mPlugin->GetComponentHandler().TakeRestartFlags(), 0);
  mRunLoop.RunFor(std::chrono::milliseconds(60));
  EXPECT_EQ(mPlugin->GetComponentHandler().TakeRestartFlags(), kParamValuesChanged);
}

// Ardour loads a project while processing runs: the component's state, the same bytes for the
// controller, the controller's state, and then every value again with the next block.
TEST_F(VeltoranBundleThreadTest, StatesRestoredWhileProcessing) {
  const PluginState states[] = {StateOf(FirstSettings()), StateOf(SecondSettings())};
  HostAudioThread audio(mPlugin->GetProcessor(), 2, kBlock);
  for (int round = 0; round < kRounds; ++round) {
    const PluginState& state = states[round % 2];
    ASSERT_EQ(mPlugin->LoadState(state), kResultOk);
    for (const auto& [id, value] : AllValues(*mPlugin)) {
      audio.Queue(id, AsHostSends(value));
    }
    mRunLoop.RunOnce(0);
    audio.WaitForDelivery();
  }
  audio.Stop();
  EXPECT_EQ(audio.Failures(), 0);
  EXPECT_EQ(mPlugin->SaveState().component, states[(kRounds - 1) % 2].component);
  ExpectPlaysAsItsStateSays();
}

// Programs chosen as hosts choose them: setParamNormalized on the user-interface thread and the
// same value with the next block, quicker than the blocks come. The instance ends on the last
// program, whole.
TEST_F(VeltoranBundleThreadTest, ProgramsChosenThroughBothWaysWhileProcessing) {
  const int programs[] = {4, 7, 2, 13, 9, 5, 11};
  HostAudioThread audio(mPlugin->GetProcessor(), 2, kBlock);
  int last = 0;
  for (int round = 0; round < kRounds; ++round) {
    last = programs[round % std::size(programs)];
    ASSERT_EQ(mPlugin->GetController()->setParamNormalized(ProgramId(), ProgramValue(last)), kResultTrue);
    audio.Queue(ProgramId(), ProgramValue(last));
    mRunLoop.RunOnce(0);
    if (round % 5 == 4) {
      audio.WaitForDelivery();
    }
  }
  audio.WaitForDelivery();
  audio.Stop();
  EXPECT_EQ(audio.Failures(), 0);

  std::unique_ptr<PluginInstance> reference = NewInstance();
  ASSERT_EQ(reference->SetParameter(ProgramId(), ProgramValue(last)), kResultTrue);
  ASSERT_EQ(reference->Flush(), kResultOk);
  EXPECT_EQ(AllValues(*mPlugin), AllValues(*reference));
  EXPECT_EQ(reference->Close(), 0u);
  ExpectPlaysAsItsStateSays();
}

// Host automation and edits: every value through setParamNormalized and again with the next
// block, solos included, whose release the plug-in reports from the audio thread.
TEST_F(VeltoranBundleThreadTest, HostValuesWhileProcessing) {
  const std::vector<Setting> changes = {
      {"SplitBand", 1}, {"Solo-L", 1}, {"Freq", 500},  {"Solo-H", 1},  {"AheadHigh50", -12},
      {"Solo-L", 1},    {"Mode", 2},   {"Freq", 4000}, {"Wet", -9},    {"HighsRange", 0},
      {"AheadHigh15", -5}, {"Solo-H", 0}, {"Solo-L", 0}, {"Pol-H", 1}, {"Freq", 900}};
  HostAudioThread audio(mPlugin->GetProcessor(), 2, kBlock);
  for (int round = 0; round < kRounds; ++round) {
    for (const Setting& change : changes) {
      const ParamID id = Id(change.title);
      const double value = AsHostSends(mPlugin->PlainToNormalized(id, change.plain));
      ASSERT_EQ(mPlugin->GetController()->setParamNormalized(id, value), kResultTrue);
      audio.Queue(id, value);
      mRunLoop.RunOnce(0);
    }
  }
  audio.WaitForDelivery();
  audio.Stop();
  EXPECT_EQ(audio.Failures(), 0);
  mRunLoop.RunFor(std::chrono::milliseconds(30));
  for (const auto& [title, plain] : std::map<std::string, double>{
           {"Freq", 900}, {"Solo-L", 0}, {"Solo-H", 0}, {"AheadHigh15", -5}, {"Mode", 2}, {"Pol-H", 1}}) {
    EXPECT_NEAR(mPlugin->NormalizedToPlain(Id(title), mPlugin->GetNormalized(Id(title))), plain, 1e-9) << title;
  }
  ExpectPlaysAsItsStateSays();
}

// Set-up calls as hosts make them around blocks: before an export (Ardour), and the latency
// renegotiation of a restart, each between two blocks under the engine's process lock, while the
// controller is asked for the latency and values at any time.
TEST_F(VeltoranBundleThreadTest, SetUpCallsBetweenBlocks) {
  SetPlain(*mPlugin, FirstSettings());
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const uint32 latency = mPlugin->GetLatency();
  HostAudioThread audio(mPlugin->GetProcessor(), 2, kBlock);
  IAudioProcessor* processor = mPlugin->GetProcessor();
  IComponent* component = mPlugin->GetComponent();
  for (int round = 0; round < kRounds; ++round) {
    {
      std::lock_guard lock(audio.ProcessLock());
      EXPECT_EQ(processor->setProcessing(false), kResultOk);
      EXPECT_EQ(component->setActive(false), kResultOk);
      EXPECT_EQ(component->setActive(true), kResultOk);
      EXPECT_EQ(processor->setProcessing(true), kResultOk);
    }
    EXPECT_EQ(processor->getLatencySamples(), latency);
    const ParamID freq = Id("Freq");
    const double value = AsHostSends(round % 2 ? 0.3 : 0.7);
    ASSERT_EQ(mPlugin->GetController()->setParamNormalized(freq, value), kResultTrue);
    audio.Queue(freq, value);
    mRunLoop.RunOnce(0);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  audio.WaitForDelivery();
  audio.Stop();
  EXPECT_EQ(audio.Failures(), 0);
  EXPECT_EQ(mPlugin->GetNormalized(Id("Freq")), AsHostSends(0.3));
  ExpectPlaysAsItsStateSays();
}

}  // namespace
