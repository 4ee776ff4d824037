// veltoran-snapshot: its command line, and the pictures it writes.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorHost.h"
#include "TempFolder.h"
#include "SnapshotOptions.h"

using snapshot::ParseSnapshotOptions;
using snapshot::SnapshotOptions;
using snapshot::UsageError;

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
                          "Mode=Left Only", "--param", "Freq=1200", "--mono", "--resources", "res"},
                         "default");
  EXPECT_EQ(options.outputPath, "out.png");
  EXPECT_EQ(options.scale, 1.5);
  EXPECT_EQ(options.preset, "Haas10L");
  ASSERT_EQ(options.parameters.size(), 2u);
  EXPECT_EQ(options.parameters[0].name, "Mode");
  EXPECT_EQ(options.parameters[0].value, "Left Only");
  EXPECT_EQ(options.parameters[1].name, "Freq");
  EXPECT_TRUE(options.mono);
  EXPECT_EQ(options.resources, "res");

  const SnapshotOptions defaults = ParseSnapshotOptions({"out.png"}, "default");
  EXPECT_EQ(defaults.scale, 1.0);
  EXPECT_FALSE(defaults.preset);
  EXPECT_FALSE(defaults.mono);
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
    {"out.png", "--stereo"},
  };
  for (const auto& args : refused)
    EXPECT_THROW(ParseSnapshotOptions(args, ""), UsageError) << testing::PrintToString(args);
}

// The picture has round(468 S) x round(339 S) pixels.
TEST(SnapshotTool, WritesThePictureAtTheScale)
{
  const TempFolder folder;
  struct ScaleCase
  {
    const char* scale;
    PictureSize size;
  };
  for (const ScaleCase& c : {ScaleCase{"1", {468, 339}}, ScaleCase{"2", {936, 678}},
                             ScaleCase{"0.67", {314, 227}}})
  {
    SCOPED_TRACE(c.scale);
    const std::string out = folder.File(std::string("editor") + c.scale + ".png");
    const ToolRun run = RunSnapshot({out, "--scale", c.scale, "--preset", "Haas10L", "--mono"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const PictureSize size = SizeOf(out);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
  }
}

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
