// Audio through the built Veltoran bundle, driven as a DAW drives it: alignment with the
// reported latency at every rate, the Haas setting, independence from block size and buffer
// layout, both bypass switches, and odd blocks and parameter changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "BundleFixture.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;
using namespace bundletest;

namespace {

template <class Sample>
Channels<double> Widened(const Channels<Sample>& signal) {
  Channels<double> wide;
  for (const auto& channel : signal) {
    wide.emplace_back(channel.begin(), channel.end());
  }
  return wide;
}

TEST_F(VeltoranBundleTest, DefaultSettingsGiveTheInputBackDelayedByExactlyTheLatency) {
  struct Case {
    double sampleRate;
    int32 sampleSize;
    int32 channels;
    int32 block;
    uint32 latency;
  };
  const Case cases[] = {
      {44100, kSample32, 2, 512, 5278},  {44100, kSample32, 1, 333, 5278},   {32000, kSample32, 2, 512, 5278},
      {48000, kSample64, 2, 1024, 5473}, {96000, kSample32, 2, 512, 10945}, {192000, kSample64, 2, 4096, 21889},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(testing::Message() << entry.sampleRate << " Hz, " << entry.channels << " channels, "
                                    << (entry.sampleSize == kSample64 ? 64 : 32) << "-bit");
    mPlugin->Configure({.sampleRate = entry.sampleRate, .maxBlockSize = entry.block, .sampleSize = entry.sampleSize,
                        .inputChannels = entry.channels, .outputChannels = entry.channels});
    mPlugin->Activate();
    ASSERT_EQ(mPlugin->GetLatency(), entry.latency);
    const auto check = [&]<class Sample>(Sample) {
      const Channels<Sample> input = Noise<Sample>(static_cast<size_t>(entry.channels), 3000);
      const Channels<Sample> output = Render(*mPlugin, input, static_cast<size_t>(entry.block));
      for (size_t c = 0; c < input.size(); ++c) {
        EXPECT_TRUE(IsDelayed(output[c], input[c], 0)) << "channel " << c;
      }
    };
    entry.sampleSize == kSample64 ? check(0.0) : check(0.0f);
    mPlugin->Deactivate();
  }
}

struct HaasCase {
  double sampleRate;
  int32 sampleSize;
  size_t advance;  // 10 ms in whole samples
};

void PrintTo(const HaasCase& entry, std::ostream* out) {
  *out << entry.sampleRate << " Hz, " << (entry.sampleSize == kSample64 ? 64 : 32) << "-bit, " << entry.advance
       << " samples";
}

class HaasThroughTheBundle : public VeltoranBundleTest, public testing::WithParamInterface<HaasCase> {};

// Mode "Left Only", wideband, 15 ms range, AheadLow15 -10 ms, as a host sends the values: the
// snapped steps must give the sample count exactly.
TEST_P(HaasThroughTheBundle, MovesTheLeftChannelTenMillisecondsAhead) {
  const HaasCase entry = GetParam();
  const ParameterDescription mode = Parameter("Mode");
  ASSERT_EQ(mPlugin->GetValueText(mode.id, mPlugin->PlainToNormalized(mode.id, 3)), "Left Only");
  SetPlain(*mPlugin, {{"Mode", 3}, {"SplitBand", 0}, {"LowsRange", 0}, {"AheadLow15", -10}});
  mPlugin->Configure({.sampleRate = entry.sampleRate, .maxBlockSize = 512, .sampleSize = entry.sampleSize});
  mPlugin->Activate();
  if (entry.sampleSize == kSample64) {
    ExpectHaasOutput<double>(*mPlugin, entry.advance);
  } else {
    ExpectHaasOutput<float>(*mPlugin, entry.advance);
  }
  // The value the host sent was snapped onto the 0.1 ms step.
  const ParamID advance = Parameter("AheadLow15").id;
  EXPECT_NEAR(mPlugin->NormalizedToPlain(advance, mPlugin->GetNormalized(advance)), -10.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(RatesAndSampleSizes, HaasThroughTheBundle,
                         testing::Values(HaasCase{44100, kSample32, 441}, HaasCase{44100, kSample64, 441},
                                         HaasCase{48000, kSample32, 480}, HaasCase{48000, kSample64, 480}),
                         [](const testing::TestParamInfo<HaasCase>& info) {
                           return std::to_string(static_cast<int>(info.param.sampleRate)) + "Hz" +
                                  (info.param.sampleSize == kSample64 ? "64bit" : "32bit");
                         });

// The same input and settings give the same output whatever the block size (also beyond the
// announced maximum), with separate or in-place buffers, in 32-bit or 64-bit samples. The
// settings glide their advances in while the input is still silent (longer than the latency and
// a block).
TEST_F(VeltoranBundleTest, OutputDoesNotDependOnBlockSizeOrBufferLayout) {
  const std::vector<Setting> settings = {
      {"SplitBand", 1}, {"Freq", 700},    {"Mode", 1},   {"LowsRange", 0}, {"AheadLow15", -4},
      {"HighsRange", 1}, {"AheadHigh50", -20}, {"LowTrim", 2}, {"Pol-H", 1},  {"Wet", -3}, {"Dry", -10},
  };
  constexpr size_t kMaxBlock = 4096;
  struct Case {
    int32 sampleSize;
    size_t block;
    bool inPlace;
  };
  const auto render = [&](const Case& entry) {
    std::unique_ptr<PluginInstance> plugin = NewInstance();
    SetPlain(*plugin, settings);
    plugin->Configure({.sampleRate = 44100, .maxBlockSize = kMaxBlock, .sampleSize = entry.sampleSize});
    plugin->Activate();
    const size_t latency = plugin->GetLatency();
    const size_t silence = latency + kMaxBlock;
    Channels<float> input = Noise<float>(2, silence + 6000 + latency, 7);
    Mute(input, silence);
    Channels<double> output;
    if (entry.sampleSize == kSample64) {
      output = Process(*plugin, Widened(input), entry.block, entry.inPlace);
    } else {
      output = Widened(Process(*plugin, input, entry.block, entry.inPlace));
    }
    EXPECT_EQ(plugin->Close(), 0u);
    return std::make_pair(output, Widened(input));
  };

  const auto [reference, input] = render({kSample32, kMaxBlock, false});
  // The settings act: the output is not the delayed input, nor silence.
  EXPECT_FALSE(IsDelayed(reference[0], input[0], 5278));
  EXPECT_TRUE(std::any_of(reference[1].begin(), reference[1].end(), [](double x) { return x != 0.0; }));

  const Case cases[] = {
      {kSample32, 1, false},   {kSample32, 7, false},   {kSample32, 64, false}, {kSample32, 512, false},
      {kSample32, 512, true},  {kSample32, 7, true},    {kSample64, 4096, false}, {kSample64, 64, false},
      {kSample64, 512, true},  {kSample64, 1, true},
      // The whole signal in one block, far above the maximum the host announced.
      {kSample32, 1 << 20, false}, {kSample64, 1 << 20, true},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(testing::Message() << (entry.sampleSize == kSample64 ? 64 : 32) << "-bit, blocks of " << entry.block
                                    << (entry.inPlace ? ", in place" : ""));
    const Channels<double> output = render(entry).first;
    for (size_t c = 0; c < 2; ++c) {
      const auto mismatch = std::mismatch(output[c].begin(), output[c].end(), reference[c].begin());
      EXPECT_EQ(mismatch.first, output[c].end())
          << "channel " << c << " differs first at frame " << (mismatch.first - output[c].begin());
    }
  }
}

// Either bypass, the host's switch or the plug-in's own, gives the input delayed by exactly the
// latency whatever the other settings, whether it is on from the start or turned on mid-stream.
TEST_F(VeltoranBundleTest, EitherBypassGivesTheInputDelayedByTheLatency) {
  struct Settings {
    const char* name;
    std::vector<Setting> values;
    int32 sampleSize;
  };
  const Settings settingsCases[] = {
      {"split band and advances",
       {{"SplitBand", 1}, {"Freq", 300}, {"LowsRange", 0}, {"AheadLow15", -12}, {"HighsRange", 1},
        {"AheadHigh50", -30}, {"HighTrim", -3}},
       kSample32},
      {"wet, dry and trim", {{"Wet", -10}, {"Dry", 0}, {"IOTrim", 6}, {"Mode", 3}, {"AheadLow50", -20}}, kSample64},
      {"side mode, solo and polarity",
       {{"Mode", 2}, {"SplitBand", 1}, {"Solo-H", 1}, {"Pol-L", 1}, {"AheadLow50", -50}},
       kSample32},
  };
  constexpr size_t kBlock = 256;
  for (const bool hostSwitch : {true, false}) {
    for (const Settings& settings : settingsCases) {
      for (const size_t switchFrame : {size_t{0}, 8 * kBlock}) {
        SCOPED_TRACE(testing::Message() << (hostSwitch ? "host bypass" : "plug-in Bypass") << ", " << settings.name
                                        << ", on from frame " << switchFrame);
        std::unique_ptr<PluginInstance> plugin = NewInstance();
        const ParamID bypass = hostSwitch ? HostBypassId(*plugin) : PluginParameter(*plugin, "Bypass").id;
        SetPlain(*plugin, settings.values);
        plugin->Configure({.sampleRate = 48000, .maxBlockSize = kBlock, .sampleSize = settings.sampleSize});
        plugin->Activate();
        const auto check = [&]<class Sample>(Sample) {
          const Channels<Sample> input = Noise<Sample>(2, plugin->GetLatency() + 3000, 11);
          Channels<Sample> head = input;
          Channels<Sample> tail = input;
          for (size_t c = 0; c < 2; ++c) {
            head[c].resize(switchFrame);
            tail[c].erase(tail[c].begin(), tail[c].begin() + static_cast<std::ptrdiff_t>(switchFrame));
          }
          Process(*plugin, head, kBlock);
          ASSERT_EQ(plugin->SetParameter(bypass, 1.0), kResultTrue);
          const Channels<Sample> output = Process(*plugin, tail, kBlock);
          for (size_t c = 0; c < 2; ++c) {
            // Output frame t of the tail is frame switchFrame + t of the whole.
            const size_t latency = plugin->GetLatency();
            for (size_t t = 0; t < output[c].size(); ++t) {
              const size_t whole = switchFrame + t;
              const Sample expected = whole >= latency ? input[c][whole - latency] : Sample(0);
              ASSERT_EQ(output[c][t], expected) << "channel " << c << ", frame " << whole;
            }
          }
        };
        settings.sampleSize == kSample64 ? check(0.0) : check(0.0f);
        EXPECT_EQ(plugin->Close(), 0u);
      }
    }
  }
}

TEST_F(VeltoranBundleTest, ProcessesFlushesEmptyBlocksAndOddParameterValues) {
  mPlugin->Configure({.sampleRate = 44100, .maxBlockSize = 8192});
  mPlugin->Activate();
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  // Unknown ids are ignored, an empty queue included, as the SDK's validator sends one.
  int32 index = 0;
  mPlugin->GetInputChanges().addParameterData(kNoParamId, index);
  mPlugin->QueueParameterChange(0x7FFFFFF0, 0.5);
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  // Values outside 0..1 are clamped, values that are not numbers are dropped.
  const ParamID mode = Parameter("Mode").id;
  const ParamID wet = Parameter("Wet").id;
  mPlugin->QueueParameterChange(mode, 7.5);
  mPlugin->QueueParameterChange(wet, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  EXPECT_EQ(mPlugin->GetNormalized(mode), 1.0);
  EXPECT_EQ(mPlugin->GetNormalized(wet), 1.0);
  mPlugin->QueueParameterChange(mode, -3.0);
  EXPECT_EQ(mPlugin->Flush(), kResultOk);
  EXPECT_EQ(mPlugin->GetNormalized(mode), 0.0);

  // Blocks of odd sizes, an empty one and the largest announced among them, play the input
  // delayed by the latency: none of the changes above left anything but the defaults.
  const Channels<float> input = Noise<float>(2, 5278 + 8192 + 18);
  Channels<float> output(2, std::vector<float>(input[0].size()));
  size_t at = 0;
  for (const int32 frames : {0, 1, 8192, 17, 5278}) {
    float* ins[] = {const_cast<float*>(input[0].data()) + at, const_cast<float*>(input[1].data()) + at};
    float* outs[] = {output[0].data() + at, output[1].data() + at};
    EXPECT_EQ(mPlugin->Process(ins, outs, frames), kResultOk) << frames;
    at += static_cast<size_t>(frames);
  }
  for (size_t c = 0; c < 2; ++c) {
    EXPECT_TRUE(IsDelayed(output[c], input[c], 5278)) << "channel " << c;
  }
}

}  // namespace
