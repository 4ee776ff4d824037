// veltoran-snapshot: its command line, and the pictures it writes, each compared with its
// reference picture in the source tree (docs/editor.png, the README's picture, is the fresh
// editor's). A picture that differs is left beside the build with a picture of the difference.
// To draw the references again, on purpose, after a change to what the editor shows:
//
//   cmake --build build --target update-reference-pictures
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ReferencePictures.h"
#include "SnapshotOptions.h"
#include "TempFolder.h"

using snapshot::ParseSnapshotOptions;
using snapshot::SnapshotOptions;
using snapshot::UsageError;

namespace fs = std::filesystem;

namespace
{

struct ToolRun
{
  int exitCode;
  std::string errors;
};

// Runs the built tool with the arguments (each quoted for the shell).
ToolRun RunSnapshot(const std::vector<std::string>& args)
{
  std::string command = VELTORAN_SNAPSHOT_PATH;
  for (const std::string& arg : args)
    command += " '" + arg + "'";
  command += " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe))
    run.errors += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct PictureSize
{
  int width;
  int height;
};

PictureSize SizeOf(const std::string& path)
{
  cairo_surface_t* pImage = cairo_image_surface_create_from_png(path.c_str());
  const PictureSize size{cairo_image_surface_get_width(pImage),
                         cairo_image_surface_get_height(pImage)};
  cairo_surface_destroy(pImage);
  return size;
}

} // namespace

TEST(SnapshotOptions, ReadsEveryOptionInOrder)
{
  const SnapshotOptions options =
    ParseSnapshotOptions({"--scale", "1.5", "out.png", "--preset", "Haas10L", "--param",
                          "Mode=Left Only", "--param", "Freq=1200", "--mono", "--value-entry",
                          "IOTrim", "--resources", "res"},
                         "default");
  EXPECT_EQ(options.outputPath, "out.png");
  EXPECT_EQ(options.scale, 1.5);
  EXPECT_EQ(options.preset, "Haas10L");
  ASSERT_EQ(options.parameters.size(), 2u);
  EXPECT_EQ(options.parameters[0].name, "Mode");
  EXPECT_EQ(options.parameters[0].value, "Left Only");
  EXPECT_EQ(options.parameters[1].name, "Freq");
  EXPECT_TRUE(options.mono);
  EXPECT_EQ(options.valueEntry, "IOTrim");
  EXPECT_EQ(options.resources, "res");

  const SnapshotOptions defaults = ParseSnapshotOptions({"out.png"}, "default");
  EXPECT_EQ(defaults.scale, 1.0);
  EXPECT_FALSE(defaults.preset);
  EXPECT_FALSE(defaults.mono);
  EXPECT_FALSE(defaults.valueEntry);
  EXPECT_EQ(defaults.resources, "default");
  EXPECT_TRUE(ParseSnapshotOptions({"--help"}, "").help);
}

TEST(SnapshotOptions, RefusesWhatItCannotRun)
{
  const std::vector<std::vector<std::string>> refused = {
    {},
    {"a.png", "b.png"},
    {"out.png", "--scale"},
    {"out.png", "--scale", "0"},
    {"out.png", "--scale", "5"},
    {"out.png", "--scale", "2x"},
    {"out.png", "--scale", "nan"},
    {"out.png", "--param", "Freq"},
    {"out.png", "--param", "=3"},
    {"out.png", "--value-entry"},
    {"out.png", "--stereo"},
  };
  for (const auto& args : refused)
    EXPECT_THROW(ParseSnapshotOptions(args, ""), UsageError) << testing::PrintToString(args);
}

// At a scale that is no whole number the picture has round(468 S) x round(339 S) pixels.
TEST(SnapshotTool, RoundsThePictureSizeAtAFractionalScale)
{
  const TempFolder folder;
  const std::string out = folder.File("editor.png");
  const ToolRun run = RunSnapshot({out, "--scale", "0.67"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const PictureSize size = SizeOf(out);
  EXPECT_EQ(size.width, 314);
  EXPECT_EQ(size.height, 227);
}

namespace
{

// A state of the editor as the tool draws it, and its reference picture.
struct ReferenceState
{
  const char* name;
  const char* reference; // in the source tree
  std::vector<std::string> args;
};

void PrintTo(const ReferenceState& state, std::ostream* out)
{
  *out << state.name;
}

// Every knob and slider at one end of its range: split band, so that nothing is faded; each
// band shows one of its advance sliders at one end and the other at the other end.
const std::vector<std::string> kLowestValues = {
  "--param", "SplitBand=split band", "--param", "Freq=60",         "--param", "LowsRange=0",
  "--param", "AheadLow15=-15",       "--param", "HighsRange=1",    "--param", "AheadHigh50=-50",
  "--param", "LowTrim=-3",           "--param", "HighTrim=-3",     "--param", "Dry=-60",
  "--param", "Wet=-60",              "--param", "IOTrim=-6"};
// The other end, with the switches on and the last channel mode.
const std::vector<std::string> kHighestValues = {
  "--param", "SplitBand=split band", "--param", "Freq=8000",       "--param", "LowsRange=1",
  "--param", "AheadLow50=0",         "--param", "HighsRange=0",    "--param", "AheadHigh15=0",
  "--param", "LowTrim=3",            "--param", "HighTrim=3",      "--param", "Dry=0",
  "--param", "Wet=0",                "--param", "IOTrim=6",        "--param", "Mode=Right Only",
  "--param", "Bypass=Bypassed",      "--param", "Pol-L=Inverted",  "--param", "Pol-H=Inverted",
  "--param", "Solo-H=Solo"};

const ReferenceState kReferenceStates[] = {
  {"Fresh", "docs/editor.png", {}},
  {"FreshAtScale2", "tests/editor/references/fresh@2x.png", {"--scale", "2"}},
  {"SplitBandWith50ms", "tests/editor/references/split-band-50ms.png",
   {"--preset", "HighDetail", "--param", "HighsRange=1", "--param", "AheadHigh50=-37.5"}},
  {"MonoAfterAPresetOnLeft", "tests/editor/references/mono-after-haas10l.png",
   {"--preset", "Haas10L", "--mono"}},
  {"LowestValues", "tests/editor/references/lowest-values.png", kLowestValues},
  {"HighestValues", "tests/editor/references/highest-values.png", kHighestValues},
  {"ValueEntryOpen", "tests/editor/references/value-entry.png",
   {"--param", "IOTrim=-4.5", "--value-entry", "IOTrim"}},
};

// A channel may differ by this much (rounding where antialiased edges meet), and one pixel in
// ten thousand by more (an edge that another build of cairo or FreeType lays a pixel aside).
// The smallest change that matters, the Mode selector's frame in another grey, changes
// hundreds of pixels by far more.
constexpr int kChannelTolerance = 16;
constexpr double kAllowedShare = 1e-4;

// Set (to anything) by the update-reference-pictures target: the pictures drawn replace the
// references.
bool UpdatingReferences()
{
  return std::getenv("VELTORAN_UPDATE_REFERENCES") != nullptr;
}

class SnapshotReference : public testing::TestWithParam<ReferenceState>
{
};

} // namespace

TEST_P(SnapshotReference, DrawsTheStateAsItsReferencePicture)
{
  const ReferenceState& state = GetParam();
  const TempFolder folder;
  const std::string actual = folder.File("actual.png");
  std::vector<std::string> args{actual};
  args.insert(args.end(), state.args.begin(), state.args.end());
  const ToolRun run = RunSnapshot(args);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const fs::path reference = fs::path(VELTORAN_SOURCE_DIR) / state.reference;
  if (UpdatingReferences())
  {
    fs::create_directories(reference.parent_path());
    fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
    std::printf("drew %s\n", reference.c_str());
    return;
  }

  const fs::path failures = VELTORAN_PICTURE_FAILURES_DIR;
  const fs::path kept = failures / (std::string(state.name) + ".actual.png");
  const fs::path difference = failures / (std::string(state.name) + ".difference.png");
  fs::remove(kept);
  fs::remove(difference);
  const std::optional<editortest::PictureDifference> compared =
    editortest::ComparePictures(actual, reference, kChannelTolerance);
  if (compared && compared->count <= kAllowedShare * double(compared->pixels))
    return;

  fs::create_directories(failures);
  fs::copy_file(actual, kept);
  const bool differenceWritten =
    editortest::WriteDifferencePicture(actual, reference, kChannelTolerance, difference);
  ADD_FAILURE() << (compared ? std::to_string(compared->count) + " pixels differ by more than " +
                                 std::to_string(kChannelTolerance) + " (at most " +
                                 std::to_string(compared->largest) + ") from "
                             : std::string("no reference of the picture's size at "))
                << reference.string() << "\n  actual:     " << kept.string()
                << (differenceWritten ? "\n  difference: " + difference.string() : "")
                << "\nIf the editor is meant to look so, draw the references again: cmake "
                   "--build <build tree> --target update-reference-pictures";
}

INSTANTIATE_TEST_SUITE_P(States, SnapshotReference, testing::ValuesIn(kReferenceStates),
                         [](const testing::TestParamInfo<ReferenceState>& info) {
                           return std::string(info.param.name);
                         });

// Names and values the instance does not know, and resources that are not there, are refused
// with one line that says what is wrong; nothing is written.
TEST(SnapshotTool, RefusesUnknownNamesValuesAndResources)
{
  const TempFolder folder;
  const std::string out = folder.File("editor.png");
  struct RefusalCase
  {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  const RefusalCase cases[] = {
    {{"--preset", "Haas11L"}, 2, "no preset 'Haas11L'; the presets are Default, "},
    {{"--param", "Gain=3"}, 2, "no parameter 'Gain'; the parameters are Freq, "},
    {{"--param", "Mode=Centre"}, 2, "'Centre' is no value of Mode"},
    {{"--param", "AheadLow15=4"}, 2, "AheadLow15=4 lies outside -15 .. 0"},
    {{"--value-entry", "Gain"}, 2, "no control of 'Gain' is shown"},
    {{"--value-entry", "Mode"}, 2, "the control of Mode opens no value entry"},
    {{"--resources", folder.Path()}, 1, "the editor's resource \"Background.png\" was not found"},
    {{"--resources", folder.File("none")}, 2, "no resource folder"},
  };
  for (const RefusalCase& c : cases)
  {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args{out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunSnapshot(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

// Values as the render tool takes them: numbers with or without the unit, and value texts,
// also those that begin with a number ("50mS").
TEST(SnapshotTool, TakesNumbersWithOrWithoutTheUnitAndValueTexts)
{
  const TempFolder folder;
  const std::string out = folder.File("editor.png");
  const ToolRun run =
    RunSnapshot({out, "--param", "LowsRange=15mS", "--param", "HighsRange=50mS", "--param",
                 "Mode=Left Only", "--param", "Freq=1200 Hz", "--param", "AheadLow15=-10",
                 "--param", "SplitBand=split band"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(out));
}
