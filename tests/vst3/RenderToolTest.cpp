// veltoran-render run as a program against the fake effect bundle: alignment, formats,
// presets and parameters, and its one-line refusals.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderToolRunner.h"

namespace {

namespace fs = std::filesystem;
using namespace vst3test;

// Each test gets its own directory, deleted in TearDown. Files inside it use fixed names, so the
// cases in a loop overwrite one another's input and output.
class RenderToolTest : public ::testing::Test {
protected:
  void SetUp() override { mDir = MakeTestDirectory("veltoran-render"); }
  void TearDown() override { fs::remove_all(mDir); }

  fs::path Path(const std::string& name) const { return mDir / name; }

  ToolRun Render(std::vector<std::string> args, bool withBundle = true) const {
    if (withBundle) {
      // The bundle option goes first, ahead of the case's own arguments. The bad-bundle refusal
      // case therefore passes two bundle options and expects the message about its own, later one.
      args.insert(args.begin(), {"--bundle", FAKE_BUNDLE_PATH});
    }
    return RunRenderTool(args, mDir);
  }

  fs::path mDir;
};

TEST_F(RenderToolTest, OutputLinesUpWithTheInputWhateverTheLatencyAndBlockSize) {
  struct Case {
    int channels;
    int format;
    int latency;
    int block;
    bool doublePrecision;
    double tolerance;
  };
  // The tolerance follows the format: 1e-6 for float, and just over one step of the 16-bit or
  // 24-bit scale for PCM.
  const Case cases[] = {
      {2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0, 1024, false, 1e-6},
      {2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 300, 64, false, 1e-6},
      {1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1000, 1000, true, 1e-6},
      {1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 777, 1, false, 1.01 / 32768},
      {2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 5, 4096, true, 1.01 / 8388608},
  };
  // -6 dB as an amplitude factor, 10^(-6/20), about 0.501.
  const double gain = std::pow(10.0, -6.0 / 20.0);
  for (const Case& entry : cases) {
    SCOPED_TRACE("latency " + std::to_string(entry.latency) + ", block " + std::to_string(entry.block));
    const Sound input = TestSignal(entry.channels, 2500, entry.format);
    WriteSound(Path("in.wav"), input);
    // Output is compared with the input as read back, because PCM formats round samples when the
    // file is written.
    const Sound stored = ReadSound(Path("in.wav"));

    std::vector<std::string> args = {"--param", "Latency=" + std::to_string(entry.latency),
                                     "--param", "Gain=-6", "--block", std::to_string(entry.block)};
    if (!entry.doublePrecision) {
      args.push_back("--single");
    }
    args.push_back(Path("in.wav").string());
    args.push_back(Path("out.wav").string());
    const ToolRun run = Render(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const Sound output = ReadSound(Path("out.wav"));
    EXPECT_EQ(output.sampleRate, input.sampleRate);
    EXPECT_EQ(output.channels, input.channels);
    EXPECT_EQ(output.format, input.format);
    // The output must match the input frame for frame, with no leading delay or missing tail
    // whatever the latency.
    ASSERT_EQ(output.samples.size(), stored.samples.size());
    for (size_t i = 0; i < output.samples.size(); ++i) {
      ASSERT_NEAR(output.samples[i], stored.samples[i] * gain, entry.tolerance) << "sample " << i;
    }
  }
}

TEST_F(RenderToolTest, AppliesPresetsAndThenParametersInAnyNotation) {
  struct Case {
    std::vector<std::string> settings;
    double gain;
  };
  // Preset names and parameter names match regardless of case, and a parameter given after a
  // preset overrides it. n:0.5 is half the normalised range, which maps to -30 dB on the -60..0
  // scale.
  const Case cases[] = {
      {{"--preset", "Quiet"}, std::pow(10.0, -20.0 / 20.0)},
      {{"--preset", "flip"}, -1.0},
      {{"--preset", "Flip", "--param", "Gain=-6"}, -std::pow(10.0, -6.0 / 20.0)},
      {{"--param", "Gain=n:0.5"}, std::pow(10.0, -30.0 / 20.0)},
      {{"--param", "Polarity=Inverted"}, -1.0},
      {{"--param", "gain=-60"}, std::pow(10.0, -60.0 / 20.0)},
  };
  // One input file is written once and shared by every case.
  const Sound input = TestSignal(2, 300, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  WriteSound(Path("in.wav"), input);
  for (const Case& entry : cases) {
    std::vector<std::string> args = entry.settings;
    args.push_back(Path("in.wav").string());
    args.push_back(Path("out.wav").string());
    const ToolRun run = Render(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Sound output = ReadSound(Path("out.wav"));
    ASSERT_EQ(output.samples.size(), input.samples.size());
    for (size_t i = 0; i < output.samples.size(); ++i) {
      ASSERT_NEAR(output.samples[i], input.samples[i] * entry.gain, 1e-6)
          << entry.settings.back() << ", sample " << i;
    }
  }
}

TEST_F(RenderToolTest, WritesFloatWavOnRequest) {
  // The input is 16-bit PCM, so a float output shows that --float changed the format.
  WriteSound(Path("in.wav"), TestSignal(1, 100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  const ToolRun run = Render({"--float", Path("in.wav").string(), Path("out.wav").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Sound output = ReadSound(Path("out.wav"));
  EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_EQ(output.sampleRate, 44100);
  EXPECT_EQ(output.Frames(), 100u);
}

// Each refusal must exit with the expected code (2 for usage errors, 1 otherwise) and write
// exactly one stderr line containing the message. out.wav must not be created.
TEST_F(RenderToolTest, RefusesBadRequestsWithOneLineAndNoOutput) {
  WriteSound(Path("in.wav"), TestSignal(2, 100, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  WriteSound(Path("surround.wav"), TestSignal(3, 100, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  const std::string in = Path("in.wav").string();
  const std::string out = Path("out.wav").string();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {{Path("missing.wav").string(), out}, 1, "no such file"},
      {{Path("surround.wav").string(), out}, 1, "only mono and stereo"},
      {{"--param", "Nope=1", in, out}, 1, "unknown parameter 'Nope'"},
      {{"--param", "Gain=5", in, out}, 1, "outside its range -60 to 0"},
      {{"--param", "Polarity=Sideways", in, out}, 1, "not a value of Polarity"},
      {{"--param", "Gain=n:1.5", in, out}, 1, "from 0 to 1"},
      {{"--param", "Gain", in, out}, 2, "NAME=VALUE"},
      {{"--preset", "Loud", in, out}, 1, "unknown preset 'Loud' (presets: Unity, Quiet, Flip)"},
      {{"--block", "0", in, out}, 2, "--block needs a whole number from 1 to 65536"},
      {{"--block", "12x", in, out}, 2, "--block needs"},
      {{"--block", "70000", in, out}, 2, "--block needs"},
      {{"--bundle", Path("None.vst3").string(), in, out}, 1, "no VST3 bundle at"},
      {{"--wobble", in, out}, 2, "unknown option --wobble"},
      {{in}, 2, "expected an input and an output file"},
      {{in, in}, 1, "would overwrite the input"},
  };
  for (const Case& entry : cases) {
    const ToolRun run = Render(entry.args);
    EXPECT_EQ(run.exitCode, entry.exitCode) << run.err;
    EXPECT_NE(run.err.find(entry.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(out)) << run.err;
  }
}

TEST_F(RenderToolTest, ListsParametersAndPresets) {
  // The list goes to stdout and shows the plugin's header, each parameter's unit, range, default
  // and value count, and the preset names in order.
  const ToolRun run = Render({"--list"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* expected : {"Fake Effect 1.0.0 by Fake Vendor", "Gain", "dB", "-60 .. 0",
                               "default 0 (0.0), continuous", "Polarity", "2 values: Normal | Inverted",
                               "Latency", "1001 values", "[presets]", "Presets:\n  Unity\n  Quiet\n  Flip\n"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
  // --help is run without a bundle and must still succeed and describe the n: notation.
  const ToolRun help = Render({"--help"}, false);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("n:"), std::string::npos);
}

}  // namespace
