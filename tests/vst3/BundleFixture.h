// The built Veltoran bundle loaded through our host as a DAW loads it, and the helpers that its
// tests share: signals, delay checks, parameters set the way hosts send them, and renders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HostApplication.h"
#include "PluginInstance.h"
#include "PluginModule.h"

namespace bundletest {

// NAME.vst3/Contents/<machine>-linux/NAME.so
inline std::string BundlePath() {
  return std::filesystem::path(VELTORAN_BINARY_PATH).parent_path().parent_path().parent_path().string();
}

template <class Sample>
using Channels = std::vector<std::vector<Sample>>;

// One of the plug-in's 19 parameters as hosts show it: plain range, steps and default.
struct ParameterFacts {
  const char* title;
  const char* units;
  double low;
  double high;
  Steinberg::int32 stepCount;
  double defaultPlain;
};

inline const std::vector<ParameterFacts>& PluginParameters() {
  static const std::vector<ParameterFacts> facts = {
      {"Freq", "Hz", 60, 8000, 0, 1000},    {"AheadLow15", "mS", -15, 0, 0, 0},
      {"AheadHigh15", "mS", -15, 0, 0, 0},  {"AheadLow50", "mS", -50, 0, 0, 0},
      {"AheadHigh50", "mS", -50, 0, 0, 0},  {"Mode", "", 0, 4, 4, 0},
      {"Bypass", "", 0, 1, 1, 0},           {"SplitBand", "", 0, 1, 1, 0},
      {"LowTrim", "dB", -3, 3, 0, 0},       {"HighTrim", "dB", -3, 3, 0, 0},
      {"LowsRange", "", 0, 1, 1, 1},        {"HighsRange", "", 0, 1, 1, 1},
      {"Dry", "dB", -60, 0, 0, -60},        {"Wet", "dB", -60, 0, 0, 0},
      {"Pol-L", "", 0, 1, 1, 0},            {"Pol-H", "", 0, 1, 1, 0},
      {"Solo-L", "", 0, 1, 1, 0},           {"Solo-H", "", 0, 1, 1, 0},
      {"IOTrim", "dB", -6, 6, 0, 0},
  };
  return facts;
}

// Noise in -0.5..0.5 whose every value is exact in single precision, so that 32-bit and 64-bit
// runs see the same input. The same seed gives the same noise.
template <class Sample>
Channels<Sample> Noise(size_t channels, size_t frames, unsigned seed = 1) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
  Channels<Sample> noise(channels, std::vector<Sample>(frames));
  for (auto& channel : noise) {
    for (Sample& value : channel) {
      value = static_cast<Sample>(distribution(generator));
    }
  }
  return noise;
}

// Silence for the first `frames` frames of every channel.
template <class Sample>
void Mute(Channels<Sample>& signal, size_t frames) {
  for (auto& channel : signal) {
    std::fill(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(std::min(frames, channel.size())),
              Sample(0));
  }
}

// out[t] == in[t - delay] bit for bit (0 before the input starts), for every t from `from` on.
template <class Sample>
::testing::AssertionResult IsDelayed(const std::vector<Sample>& out, const std::vector<Sample>& in,
                                     size_t delay, size_t from = 0) {
  for (size_t t = from; t < out.size(); ++t) {
    const Sample expected = t >= delay && t - delay < in.size() ? in[t - delay] : Sample(0);
    if (out[t] != expected) {
      return ::testing::AssertionFailure() << "frame " << t << ": " << out[t] << " where the input delayed by "
                                           << delay << " is " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// The plug-in's own parameter of this title, not a switch the framework adds for the host.
inline vst3host::ParameterDescription PluginParameter(const vst3host::PluginInstance& plugin,
                                                      const std::string& title) {
  for (const vst3host::ParameterDescription& parameter : plugin.GetParameters()) {
    if (parameter.title == title && (parameter.flags & Steinberg::Vst::ParameterInfo::kIsBypass) == 0) {
      return parameter;
    }
  }
  ADD_FAILURE() << "no parameter " << title;
  return {};
}

// Every parameter's normalised value, the host bypass and program change included.
inline std::map<Steinberg::Vst::ParamID, double> AllValues(const vst3host::PluginInstance& plugin) {
  std::map<Steinberg::Vst::ParamID, double> values;
  for (const vst3host::ParameterDescription& parameter : plugin.GetParameters()) {
    values[parameter.id] = plugin.GetNormalized(parameter.id);
  }
  return values;
}

// The host's bypass switch: the parameter flagged kIsBypass.
inline Steinberg::Vst::ParamID HostBypassId(const vst3host::PluginInstance& plugin) {
  for (const vst3host::ParameterDescription& parameter : plugin.GetParameters()) {
    if ((parameter.flags & Steinberg::Vst::ParameterInfo::kIsBypass) != 0) {
      return parameter.id;
    }
  }
  ADD_FAILURE() << "no parameter flagged kIsBypass";
  return Steinberg::Vst::kNoParamId;
}

// A normalised value as Ardour sends it: in single precision.
inline double AsHostSends(double normalized) { return static_cast<double>(static_cast<float>(normalized)); }

// Sets a plain value as a host does: normalised by the plug-in, rounded to single precision,
// given to setParamNormalized and sent again with the next block.
inline void SetPlain(vst3host::PluginInstance& plugin, const std::string& title, double plain) {
  const Steinberg::Vst::ParamID id = PluginParameter(plugin, title).id;
  plugin.SetParameter(id, AsHostSends(plugin.PlainToNormalized(id, plain)));
}

struct Setting {
  const char* title;
  double plain;
};

inline void SetPlain(vst3host::PluginInstance& plugin, const std::vector<Setting>& settings) {
  for (const Setting& setting : settings) {
    SetPlain(plugin, setting.title, setting.plain);
  }
}

// Runs `input` (planar) through the active plug-in in blocks of `block` frames and returns the
// output, as long as the input. In place: each block is processed in the output buffer itself.
template <class Sample>
Channels<Sample> Process(vst3host::PluginInstance& plugin, const Channels<Sample>& input, size_t block,
                         bool inPlace = false) {
  const size_t frames = input.empty() ? 0 : input[0].size();
  Channels<Sample> output = inPlace ? input : Channels<Sample>(input.size(), std::vector<Sample>(frames));
  std::vector<Sample*> ins(input.size());
  std::vector<Sample*> outs(input.size());
  for (size_t start = 0; start < frames; start += block) {
    const size_t count = std::min(block, frames - start);
    for (size_t c = 0; c < input.size(); ++c) {
      outs[c] = output[c].data() + start;
      ins[c] = inPlace ? outs[c] : const_cast<Sample*>(input[c].data() + start);
    }
    const Steinberg::tresult result = plugin.Process(ins.data(), outs.data(), static_cast<Steinberg::int32>(count));
    if (result != Steinberg::kResultOk) {
      ADD_FAILURE() << "process() gave " << result << " at frame " << start;
      break;
    }
  }
  return output;
}

// `input` followed by the plug-in's latency in silence, with the first latency frames of the
// output dropped: what a host that compensates the latency plays.
template <class Sample>
Channels<Sample> Render(vst3host::PluginInstance& plugin, const Channels<Sample>& input, size_t block) {
  const size_t latency = plugin.GetLatency();
  Channels<Sample> padded = input;
  for (auto& channel : padded) {
    channel.resize(channel.size() + latency, Sample(0));
  }
  Channels<Sample> output = Process(plugin, padded, block);
  for (auto& channel : output) {
    channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(latency));
  }
  return output;
}

// The Haas setting at work: the left channel `advance` frames ahead of the latency, the right
// channel exactly at it, from the first frame of a render that starts from silence (the advance
// glides in within the first block, before the input has reached the band rings).
template <class Sample>
void ExpectHaasOutput(vst3host::PluginInstance& plugin, size_t advance, size_t block = 512) {
  const size_t latency = plugin.GetLatency();
  const Channels<Sample> input = Noise<Sample>(2, latency + 4000);
  const Channels<Sample> output = Process(plugin, input, block);
  EXPECT_TRUE(IsDelayed(output[0], input[0], latency - advance)) << "left";
  EXPECT_TRUE(IsDelayed(output[1], input[1], latency)) << "right";
}

class VeltoranBundleTest : public ::testing::Test {
protected:
  void SetUp() override {
    mModule = std::make_unique<vst3host::PluginModule>(BundlePath());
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

  std::unique_ptr<vst3host::PluginInstance> NewInstance() {
    return std::make_unique<vst3host::PluginInstance>(*mModule, mModule->FindAudioEffect().cid);
  }

  vst3host::ParameterDescription Parameter(const std::string& title) const {
    return PluginParameter(*mPlugin, title);
  }

  vst3host::HostApplication mFactoryContext{"Veltoran bundle tests"};  // outlives the module
  std::unique_ptr<vst3host::PluginModule> mModule;
  std::unique_ptr<vst3host::PluginInstance> mPlugin;
};

}  // namespace bundletest
