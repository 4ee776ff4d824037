// The built Veltoran bundle, loaded through our host as a DAW loads it: its class, exports,
// parameters, presets, latency, audio alignment, state and teardown.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostApplication.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RenderToolRunner.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;

namespace {

namespace fs = std::filesystem;

// NAME.vst3/Contents/<machine>-linux/NAME.so
std::string BundlePath() {
  return fs::path(VELTORAN_BINARY_PATH).parent_path().parent_path().parent_path().string();
}

TEST(VeltoranBundle, DescribesItsOneAudioEffectClass) {
  PluginModule module(BundlePath());
  EXPECT_STREQ(module.GetFactoryInfo().vendor, "Dalvimore");
  EXPECT_EQ(module.GetFactoryInfo().flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(module.GetClasses().size(), 1u);
  const ClassDescription& effect = module.FindAudioEffect();
  EXPECT_EQ(effect.cid.toString(), "F2AEE70D00DE4F4E57716E6F7A4B6665");  // ... "Wqno" "zKfe"
  EXPECT_EQ(effect.cardinality, PClassInfo::kManyInstances);
  EXPECT_EQ(effect.name, "Veltoran");
  EXPECT_EQ(effect.classFlags, 2u);
  EXPECT_EQ(effect.subCategories, "Fx|Delay");
  EXPECT_EQ(effect.vendor, "Dalvimore");  // the class names none: hosts show the factory's
  EXPECT_EQ(effect.version, "1.0.3");
  EXPECT_EQ(effect.sdkVersion, "VST 3.7.2");

  const PluginModule::UnloadResult unloaded = module.Unload();
  EXPECT_EQ(unloaded.factoryCount, 0u);
  EXPECT_TRUE(unloaded.exitResult);
}

TEST(VeltoranBundle, ExportsOnlyTheThreeEntryPoints) {
  const std::string command = "nm -D --defined-only --format=posix '" +
                              std::string(VELTORAN_BINARY_PATH) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> names;
  char line[1024];
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    names.insert(std::string(line).substr(0, std::string(line).find(' ')));
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(names, (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

class VeltoranBundleTest : public ::testing::Test {
protected:
  void SetUp() override {
    mModule = std::make_unique<PluginModule>(BundlePath());
    mModule->SetHostContext(&mFactoryContext);
    mPlugin = NewInstance();
  }

  void TearDown() override {
    if (mPlugin) {
      EXPECT_EQ(mPlugin->Close(), 0u);
      EXPECT_EQ(mPlugin->GetComponentHandler().GetRefCount(), 1);
      EXPECT_EQ(mPlugin->GetHostApplication().GetRefCount(), 1);
    }
  }

  std::unique_ptr<PluginInstance> NewInstance() {
    return std::make_unique<PluginInstance>(*mModule, mModule->FindAudioEffect().cid);
  }

  ParameterDescription Parameter(const std::string& title) const {
    for (const ParameterDescription& parameter : mPlugin->GetParameters()) {
      // The plug-in's own parameter, not a switch the framework adds for the host.
      if (parameter.title == title && (parameter.flags & ParameterInfo::kIsBypass) == 0) {
        return parameter;
      }
    }
    ADD_FAILURE() << "no parameter " << title;
    return {};
  }

  // Runs `input` (planar) through the plug-in with `latency` frames of silence after it and
  // returns the output with the first `latency` frames dropped.
  template <class Sample>
  std::vector<std::vector<Sample>> Render(const std::vector<std::vector<Sample>>& input, int block) {
    const size_t channels = input.size();
    const size_t frames = input[0].size();
    const size_t latency = mPlugin->GetLatency();
    std::vector<std::vector<Sample>> in(channels, std::vector<Sample>(static_cast<size_t>(block)));
    std::vector<std::vector<Sample>> out = in;
    std::vector<Sample*> inPointers;
    std::vector<Sample*> outPointers;
    for (size_t c = 0; c < channels; ++c) {
      inPointers.push_back(in[c].data());
      outPointers.push_back(out[c].data());
    }
    std::vector<std::vector<Sample>> result(channels);
    for (size_t start = 0; start < frames + latency; start += static_cast<size_t>(block)) {
      const size_t count = std::min(static_cast<size_t>(block), frames + latency - start);
      for (size_t c = 0; c < channels; ++c) {
        for (size_t i = 0; i < count; ++i) {
          in[c][i] = start + i < frames ? input[c][start + i] : Sample(0);
        }
      }
      EXPECT_EQ(mPlugin->Process(inPointers.data(), outPointers.data(), static_cast<int32>(count)),
                kResultOk);
      for (size_t c = 0; c < channels; ++c) {
        result[c].insert(result[c].end(), out[c].begin(), out[c].begin() + static_cast<std::ptrdiff_t>(count));
      }
    }
    for (auto& channel : result) {
      channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(latency));
    }
    return result;
  }

  template <class Sample>
  static std::vector<std::vector<Sample>> Signal(size_t channels, size_t frames) {
    std::vector<std::vector<Sample>> signal(channels);
    for (size_t c = 0; c < channels; ++c) {
      for (size_t i = 0; i < frames; ++i) {
        signal[c].push_back(static_cast<Sample>(0.5 * std::sin(0.021 * static_cast<double>(i) * (c + 1) + c)));
      }
    }
    return signal;
  }

  HostApplication mFactoryContext{"Veltoran bundle tests"};  // outlives the module
  std::unique_ptr<PluginModule> mModule;
  std::unique_ptr<PluginInstance> mPlugin;
};

TEST_F(VeltoranBundleTest, AnnouncesItsParametersAsHostsExpectThem) {
  const std::vector<ParameterDescription> parameters = mPlugin->GetParameters();
  std::set<ParamID> ids;
  int bypassSwitches = 0;
  for (const ParameterDescription& parameter : parameters) {
    EXPECT_TRUE(ids.insert(parameter.id).second) << parameter.title;
    EXPECT_LE(parameter.id, kMaxParamId) << parameter.title;
    EXPECT_FALSE(parameter.title.empty());
    EXPECT_GE(parameter.stepCount, 0) << parameter.title;
    EXPECT_GE(parameter.defaultNormalized, 0.0) << parameter.title;
    EXPECT_LE(parameter.defaultNormalized, 1.0) << parameter.title;
    const bool readOnly = (parameter.flags & ParameterInfo::kIsReadOnly) != 0;
    EXPECT_FALSE(readOnly && (parameter.flags & (ParameterInfo::kCanAutomate | ParameterInfo::kIsProgramChange)))
        << parameter.title;
    bypassSwitches += (parameter.flags & ParameterInfo::kIsBypass) != 0;
  }
  EXPECT_LE(bypassSwitches, 1);

  struct Case {
    const char* title;
    const char* units;
    double low;
    double high;
    int32 stepCount;
    double defaultPlain;
  };
  const Case cases[] = {
      {"Freq", "Hz", 60, 8000, 0, 1000},       {"AheadLow15", "mS", -15, 0, 0, 0},
      {"AheadHigh15", "mS", -15, 0, 0, 0},     {"AheadLow50", "mS", -50, 0, 0, 0},
      {"AheadHigh50", "mS", -50, 0, 0, 0},     {"Mode", "", 0, 4, 4, 0},
      {"Bypass", "", 0, 1, 1, 0},              {"SplitBand", "", 0, 1, 1, 0},
      {"LowTrim", "dB", -3, 3, 0, 0},          {"HighTrim", "dB", -3, 3, 0, 0},
      {"LowsRange", "", 0, 1, 1, 1},           {"HighsRange", "", 0, 1, 1, 1},
      {"Dry", "dB", -60, 0, 0, -60},           {"Wet", "dB", -60, 0, 0, 0},
      {"Pol-L", "", 0, 1, 1, 0},               {"Pol-H", "", 0, 1, 1, 0},
      {"Solo-L", "", 0, 1, 1, 0},              {"Solo-H", "", 0, 1, 1, 0},
      {"IOTrim", "dB", -6, 6, 0, 0},
  };
  for (const Case& entry : cases) {
    const ParameterDescription parameter = Parameter(entry.title);
    EXPECT_EQ(parameter.units, entry.units) << entry.title;
    EXPECT_EQ(parameter.stepCount, entry.stepCount) << entry.title;
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, 0.0), entry.low, 1e-9) << entry.title;
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, 1.0), entry.high, 1e-9) << entry.title;
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, parameter.defaultNormalized), entry.defaultPlain, 1e-6)
        << entry.title;
  }
  EXPECT_NEAR(Parameter("Freq").defaultNormalized, std::log(1000.0 / 60.0) / std::log(8000.0 / 60.0), 1e-9);

  const ParameterDescription mode = Parameter("Mode");
  const char* modeTexts[] = {"Normal", "Mid Only", "Side only", "Left Only", "Right Only"};
  for (int value = 0; value < 5; ++value) {
    EXPECT_EQ(mPlugin->GetValueText(mode.id, value / 4.0), modeTexts[value]);
  }
}

TEST_F(VeltoranBundleTest, OffersItsFourteenPresetsInOrder) {
  const std::optional<ParameterDescription> programChange = mPlugin->FindProgramChangeParameter();
  ASSERT_TRUE(programChange);
  EXPECT_EQ(programChange->flags & ParameterInfo::kIsReadOnly, 0);
  const std::optional<ProgramList> list = mPlugin->FindProgramList(*programChange);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->programNames,
            (std::vector<std::string>{"Default", "SimpleDoubler", "StereoWidener", "GraceNote", "Haas10L",
                                      "Haas15R", "HighDetail", "Kickwoof", "ManualFlange", "CenterMFlange",
                                      "HighMFlange", "MidFwd", "SideFwd", "SideDetail"}));
  EXPECT_EQ(programChange->stepCount, 13);
}

TEST_F(VeltoranBundleTest, ReportsTheLatencyOfTheSampleRateInUse) {
  struct Case {
    double sampleRate;
    uint32 latency;
  };
  const Case cases[] = {{44100, 5278}, {48000, 5473}, {32000, 5278}, {192000, 21889}, {384000, 21889}};
  for (const Case& entry : cases) {
    mPlugin->Configure({.sampleRate = entry.sampleRate, .maxBlockSize = 512});
    mPlugin->Activate();
    mPlugin->HandleRestartRequests();
    EXPECT_EQ(mPlugin->GetLatency(), entry.latency) << entry.sampleRate;
    mPlugin->Deactivate();
  }
}

TEST_F(VeltoranBundleTest, DefaultSettingsGiveTheInputBackDelayedByExactlyTheLatency) {
  struct Case {
    int32 channels;
    int32 block;
  };
  for (const Case entry : {Case{2, 512}, Case{1, 333}}) {
    mPlugin->Configure({.sampleRate = 44100, .maxBlockSize = entry.block, .inputChannels = entry.channels,
                        .outputChannels = entry.channels});
    mPlugin->Activate();
    const auto input = Signal<float>(static_cast<size_t>(entry.channels), 3000);
    const auto output = Render(input, entry.block);
    for (size_t c = 0; c < input.size(); ++c) {
      for (size_t i = 0; i < input[c].size(); ++i) {
        ASSERT_EQ(output[c][i], input[c][i]) << "channel " << c << ", frame " << i;
      }
    }
    mPlugin->Deactivate();
  }
}

TEST_F(VeltoranBundleTest, BypassGivesTheInputBackWhateverTheOtherSettings) {
  mPlugin->Configure({.sampleRate = 48000, .maxBlockSize = 256, .sampleSize = kSample64});
  mPlugin->Activate();
  for (const auto& [title, plain] : std::vector<std::pair<std::string, double>>{
           {"Mode", 3}, {"Wet", -10}, {"Dry", 0}, {"SplitBand", 1}, {"AheadLow50", -20}, {"Bypass", 1}}) {
    const ParameterDescription parameter = Parameter(title);
    mPlugin->SetParameter(parameter.id, mPlugin->PlainToNormalized(parameter.id, plain));
  }
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const auto input = Signal<double>(2, 2000);
  const auto output = Render(input, 256);
  for (size_t c = 0; c < 2; ++c) {
    for (size_t i = 0; i < input[c].size(); ++i) {
      ASSERT_EQ(output[c][i], static_cast<double>(static_cast<float>(input[c][i])))
          << "channel " << c << ", frame " << i;
    }
  }
}

TEST_F(VeltoranBundleTest, ProcessesFlushesEmptyBlocksAndUnknownParameters) {
  mPlugin->Configure({.sampleRate = 44100, .maxBlockSize = 8192});
  mPlugin->Activate();
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  // Unknown ids are ignored, an empty queue included, as the SDK's validator sends one.
  int32 index = 0;
  mPlugin->GetInputChanges().addParameterData(kNoParamId, index);
  mPlugin->QueueParameterChange(0x7FFFFFF0, 0.5);
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  std::vector<float> left(8192, 0.25f);
  std::vector<float> right(8192, -0.25f);
  float* channels[] = {left.data(), right.data()};
  for (int32 frames : {0, 1, 8192, 17}) {
    EXPECT_EQ(mPlugin->Process(channels, channels, frames), kResultOk) << frames;
  }
}

TEST_F(VeltoranBundleTest, RestoresItsStateInAFreshInstance) {
  for (const auto& [title, plain] : std::vector<std::pair<std::string, double>>{
           {"Freq", 1200}, {"Mode", 2}, {"Wet", -6}, {"SplitBand", 1}, {"AheadHigh15", -3}}) {
    const ParameterDescription parameter = Parameter(title);
    mPlugin->SetParameter(parameter.id, mPlugin->PlainToNormalized(parameter.id, plain));
  }
  mPlugin->Configure({});
  mPlugin->Activate();
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const PluginState saved = mPlugin->SaveState();

  std::unique_ptr<PluginInstance> fresh = NewInstance();
  ASSERT_EQ(fresh->LoadState(saved), kResultOk);
  for (const ParameterDescription& parameter : mPlugin->GetParameters()) {
    if ((parameter.flags & ParameterInfo::kIsProgramChange) == 0) {
      EXPECT_NEAR(fresh->GetNormalized(parameter.id), mPlugin->GetNormalized(parameter.id), 1e-9)
          << parameter.title;
    }
  }
  EXPECT_EQ(fresh->Close(), 0u);
}

TEST_F(VeltoranBundleTest, RenderToolReturnsTheInputWithDefaultSettings) {
  mPlugin.reset();
  const fs::path dir = vst3test::MakeTestDirectory("veltoran-bundle");
  const vst3test::Sound input = vst3test::TestSignal(2, 20000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100);
  vst3test::WriteSound(dir / "in.wav", input);
  const vst3test::ToolRun run = vst3test::RunRenderTool(
      {"--bundle", BundlePath(), (dir / "in.wav").string(), (dir / "out.wav").string()}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const vst3test::Sound output = vst3test::ReadSound(dir / "out.wav");
  EXPECT_EQ(output.samples, input.samples);

  const vst3test::ToolRun list = vst3test::RunRenderTool({"--bundle", BundlePath(), "--list"}, dir);
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("SideDetail"), std::string::npos) << list.out;
  fs::remove_all(dir);
}

}  // namespace
