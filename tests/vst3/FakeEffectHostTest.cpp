// The host driven against the fake effect bundle built next to these tests: loading, the
// call sequence, parameters, programs, latency changes, state and teardown.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "HostError.h"
#include "PluginInstance.h"
#include "PluginModule.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;

namespace {

// The fake effect's parameter ids.
constexpr ParamID kGain = 0;
// Ids of the fake effect's polarity, latency and program-change parameters, fixed by that bundle.
constexpr ParamID kPolarity = 1;
constexpr ParamID kLatency = 2;
constexpr ParamID kProgram = 100;

// Converts decibels to a linear factor: -20 dB gives 0.1 and -30 dB gives about 0.0316.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

TEST(PluginModule, LoadsTheBundleAndDescribesItsClasses) {
  PluginModule module(FAKE_BUNDLE_PATH);
  EXPECT_EQ(module.GetBinaryPath(), PluginModule::GetBinaryPathOf(FAKE_BUNDLE_PATH));
  EXPECT_NE(module.GetFactory3(), nullptr);
  ASSERT_EQ(module.GetClasses().size(), 1u);
  const ClassDescription& effect = module.FindAudioEffect();
  EXPECT_EQ(effect.name, "Fake Effect");
  EXPECT_EQ(effect.category, "Audio Module Class");
  EXPECT_EQ(effect.subCategories, "Fx|Delay");
  EXPECT_EQ(effect.vendor, "Fake Vendor");  // the class names none
  EXPECT_EQ(effect.sdkVersion, "VST 3.7.2");
  EXPECT_EQ(effect.cid.toString(), "46414B45454646454354000000000001");

  const PluginModule::UnloadResult unloaded = module.Unload();
  EXPECT_EQ(unloaded.factoryCount, 0u);
  EXPECT_TRUE(unloaded.exitResult);
  // After Unload the handle is nulled, so the module no longer refers to the unloaded library.
  EXPECT_EQ(module.GetHandle(), nullptr);
}

TEST(PluginModule, ExportsOnlyTheThreeEntryPoints) {
  PluginModule module(FAKE_BUNDLE_PATH);
  for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit"}) {
    EXPECT_NE(dlsym(module.GetHandle(), name), nullptr) << name;
  }
  // An internal function name and a mangled global of the SDK must not be visible in the binary.
  for (const char* name : {"InitModule", "_Z10InitModulev", "_ZN9Steinberg14gPluginFactoryE"}) {
    EXPECT_EQ(dlsym(module.GetHandle(), name), nullptr) << name;
  }
}

TEST(PluginModule, ExplainsWhyABundleCannotBeLoaded) {
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / "vst3-broken-bundles";
  std::filesystem::remove_all(root);
  const std::filesystem::path empty = root / "Empty.vst3";
  std::filesystem::create_directories(empty);
  const std::filesystem::path garbage = root / "Garbage.vst3";
  const std::filesystem::path garbageBinary = PluginModule::GetBinaryPathOf(garbage.string());
  std::filesystem::create_directories(garbageBinary.parent_path());
  // Writes plain text where the binary belongs, so the bundle layout is correct but loading the
  // file fails.
  std::ofstream(garbageBinary) << "not a shared object";

  struct Case {
    std::string bundle;
    std::string reason;
  };
  const Case cases[] = {
      {(root / "Missing.vst3").string(), "no VST3 bundle at"},
      {empty.string(), "the bundle has no binary at"},
      {garbage.string(), "cannot load"},
  };
  for (const Case& entry : cases) {
    try {
      PluginModule module(entry.bundle);
      // Reached only if the constructor did not throw, that is, if a broken bundle was loaded.
      ADD_FAILURE() << entry.bundle << " loaded";
    } catch (const HostError& error) {
      // Only a part of the message is matched, so the path the error names around it may vary.
      EXPECT_NE(std::string(error.what()).find(entry.reason), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(root);
}

class FakeEffectTest : public ::testing::Test {
protected:
  void SetUp() override {
    mModule = std::make_unique<PluginModule>(FAKE_BUNDLE_PATH);
    mPlugin = std::make_unique<PluginInstance>(*mModule, mModule->FindAudioEffect().cid);
  }

  void TearDown() override {
    if (mPlugin) {
      EXPECT_EQ(mPlugin->Close(), 0u);
      // A count of 1 after Close means only this host's own reference to the handler and the host
      // application is left; the plug-in has released all of its own.
      EXPECT_EQ(mPlugin->GetComponentHandler().GetRefCount(), 1);
      EXPECT_EQ(mPlugin->GetHostApplication().GetRefCount(), 1);
    }
  }

  // Runs `frames` frames of a ramp through the plug-in in blocks of `block`; returns channel 0.
  std::vector<float> Run(int frames, int block, int channels = 2) {
    std::vector<std::vector<float>> in(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(block)));
    std::vector<std::vector<float>> out = in;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    for (int c = 0; c < channels; ++c) {
      inPointers.push_back(in[static_cast<size_t>(c)].data());
      outPointers.push_back(out[static_cast<size_t>(c)].data());
    }
    std::vector<float> result;
    // Runs whole blocks only, so `frames` is rounded up to a multiple of `block`: 400 frames in
    // blocks of 100 gives exactly 400 results.
    for (int start = 0; start < frames; start += block) {
      for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < block; ++i) {
          in[static_cast<size_t>(c)][static_cast<size_t>(i)] = Ramp(start + i);
        }
      }
      EXPECT_EQ(mPlugin->Process(inPointers.data(), outPointers.data(), block), kResultOk);
      result.insert(result.end(), out[0].begin(), out[0].end());
    }
    return result;
  }

  // Values are k / 128 for k from 1 to 100, exact in float and never zero, so exact comparisons
  // work and a zero output can only be silence.
  static float Ramp(int frame) { return static_cast<float>((frame % 100) + 1) / 128.0f; }

  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mPlugin;
};

TEST_F(FakeEffectTest, ProcessesStereoAndMonoBlocks) {
  // The instance is deactivated at the end of each pass, because Configure is refused while it is
  // active.
  for (int channels : {2, 1}) {
    mPlugin->Configure({.sampleRate = 44100, .maxBlockSize = 64, .inputChannels = channels,
                        .outputChannels = channels});
    mPlugin->Activate();
    EXPECT_EQ(mPlugin->GetLatency(), 0u);
    const std::vector<float> out = Run(128, 64, channels);
    for (int i = 0; i < 128; ++i) {
      // Exact equality at zero latency shows the default settings pass the input through
      // unchanged.
      ASSERT_EQ(out[static_cast<size_t>(i)], Ramp(i)) << i;
    }
    mPlugin->Deactivate();
  }
}

TEST_F(FakeEffectTest, RefusesArrangementsThePlugInDoesNotAccept) {
  // A mono-to-stereo pair and a five-channel pair are both refused; stereo in and out is accepted.
  EXPECT_THROW(mPlugin->Configure({.inputChannels = 1, .outputChannels = 2}), HostError);
  EXPECT_THROW(mPlugin->Configure({.inputChannels = 5, .outputChannels = 5}), HostError);
  mPlugin->Configure({.inputChannels = 2, .outputChannels = 2});
  mPlugin->Activate();
  // Configure on an active instance throws, even with default settings.
  EXPECT_THROW(mPlugin->Configure({}), HostError);
}

TEST_F(FakeEffectTest, DeliversAutomationAndEditsWithTheNextBlock) {
  mPlugin->Configure({.maxBlockSize = 32});
  mPlugin->Activate();
  ASSERT_EQ(mPlugin->SetParameter(kGain, 0.5), kResultTrue);
  EXPECT_EQ(mPlugin->GetNormalized(kGain), 0.5);
  std::vector<float> out = Run(32, 32);
  // Normalized 0.5 is expected to give -30 dB: 1/128 × 0.0316 ≈ 0.000247.
  EXPECT_NEAR(out[0], Ramp(0) * DbToGain(-30), 1e-6);

  // An edit the plug-in performed reaches its processor like a host's automation.
  mPlugin->GetComponentHandler().performEdit(kPolarity, 1.0);
  out = Run(32, 32);
  EXPECT_NEAR(out[0], -Ramp(0) * DbToGain(-30), 1e-6);
}

TEST_F(FakeEffectTest, SelectsAProgramThroughTheProgramChangeParameter) {
  const std::optional<ParameterDescription> programChange = mPlugin->FindProgramChangeParameter();
  ASSERT_TRUE(programChange);
  EXPECT_EQ(programChange->id, kProgram);
  const std::optional<ProgramList> list = mPlugin->FindProgramList(*programChange);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->programNames, (std::vector<std::string>{"Unity", "Quiet", "Flip"}));

  mPlugin->Configure({.maxBlockSize = 16});
  mPlugin->Activate();
  // With three programs the parameter has two steps, so 0.5 selects index 1, "Quiet", which sets
  // the gain to -20 dB.
  mPlugin->SetParameter(kProgram, 0.5);
  EXPECT_EQ(mPlugin->HandleRestartRequests(), kParamValuesChanged);
  EXPECT_NEAR(mPlugin->NormalizedToPlain(kGain, mPlugin->GetNormalized(kGain)), -20.0, 1e-9);
  // Flush delivers the controller's new values to the processor before the block is run.
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  EXPECT_NEAR(Run(16, 16)[0], Ramp(0) * DbToGain(-20), 1e-6);
}

TEST_F(FakeEffectTest, ReactivatesWhenThePlugInReportsANewLatency) {
  mPlugin->Configure({.maxBlockSize = 100});
  mPlugin->Activate();
  mPlugin->SetParameter(kLatency, 0.25);
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  // The new latency of 250 samples is not reported until the host handles the restart request and
  // reactivates.
  EXPECT_EQ(mPlugin->GetLatency(), 0u);
  EXPECT_EQ(mPlugin->HandleRestartRequests() & kLatencyChanged, kLatencyChanged);
  EXPECT_EQ(mPlugin->GetLatency(), 250u);
  EXPECT_TRUE(mPlugin->IsProcessing());

  const std::vector<float> out = Run(400, 100);
  // The input is delayed by 250 samples: output 250 is Ramp(0), and output 399 is Ramp(399 - 250)
  // = Ramp(149).
  EXPECT_EQ(out[249], 0.0f);
  EXPECT_EQ(out[250], Ramp(0));
  EXPECT_EQ(out[399], Ramp(149));
}

TEST_F(FakeEffectTest, ProcessesDoublePrecisionWhenConfiguredForIt) {
  mPlugin->Configure({.maxBlockSize = 8, .sampleSize = kSample64, .inputChannels = 1, .outputChannels = 1});
  mPlugin->Activate();
  // 1e-300 cannot be held in a float, so an exact copy of it shows the block was processed in
  // double precision.
  double in[8] = {0.5, -0.25, 0.125, 0, 0, 0, 0, 1e-300};
  double out[8] = {};
  double* inPointer = in;
  double* outPointer = out;
  ASSERT_EQ(mPlugin->Process(&inPointer, &outPointer, 8), kResultOk);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[i], in[i]) << i;
  }
  float single[8] = {};
  float* singlePointer = single;
  // Once the instance is configured for 64-bit samples, a block of floats is refused with a
  // HostError.
  EXPECT_THROW(mPlugin->Process(&singlePointer, &singlePointer, 8), HostError);
}

TEST_F(FakeEffectTest, RestoresSavedStateInAFreshInstance) {
  mPlugin->Configure({});
  mPlugin->Activate();
  mPlugin->SetParameter(kGain, 0.75);
  mPlugin->SetParameter(kPolarity, 1.0);
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const PluginState saved = mPlugin->SaveState();
  // The fake effect's controller saves no state of its own, so only the component part carries the
  // values.
  EXPECT_TRUE(saved.controller.empty());

  PluginInstance fresh(*mModule, mModule->FindAudioEffect().cid);
  ASSERT_EQ(fresh.LoadState(saved), kResultOk);
  for (const ParameterDescription& parameter : mPlugin->GetParameters()) {
    EXPECT_EQ(fresh.GetNormalized(parameter.id), mPlugin->GetNormalized(parameter.id))
        << parameter.title;
  }
  // Three arbitrary bytes are not a valid component state and must be refused.
  EXPECT_NE(fresh.LoadState({{1, 2, 3}, {}}), kResultOk);
  EXPECT_EQ(fresh.Close(), 0u);
}

TEST_F(FakeEffectTest, ClosesOnceAndReleasesTheLastReference) {
  mPlugin->Configure({});
  mPlugin->Activate();
  // The count is 2 while the plug-in holds its own reference to the handler besides the host's.
  EXPECT_EQ(mPlugin->GetComponentHandler().GetRefCount(), 2);  // the plug-in holds it
  EXPECT_EQ(mPlugin->Close(), 0u);
  EXPECT_FALSE(mPlugin->IsActive());
  EXPECT_EQ(mPlugin->GetComponentHandler().GetRefCount(), 1);
  // A second Close is allowed and again reports no references left.
  EXPECT_EQ(mPlugin->Close(), 0u);
}

}  // namespace
