/*
 * Turns the argument list of veltoran-snapshot into a SnapshotOptions and holds the help text.
 * ParseSnapshotOptions reads the arguments once, left to right, filling fields as options appear.
 * Options that take a value consume the next argument. Any command line that cannot run ends in a
 * UsageError with a one-line message.
 */
#include "SnapshotOptions.h"

#include <cmath>
#include <cstdlib>

namespace snapshot
{

// The scale limits stated here are kMinScale and kMaxScale; keep them in step.
const char* const kSnapshotUsage = R"(usage: veltoran-snapshot OUT.png [options]

Draws the Veltoran editor of a plug-in instance made in this process into a PNG
file of round(468 x S) by round(339 x S) pixels: the instance takes the preset
and the parameters given, opens its editor offscreen, shows every value, runs
one tick of its idle timer and draws one frame.

options:
  --scale S           pixels per layout unit, 0.25 to 4 (default 1); from 1.01
                      on the editor's double-resolution images are used
  --preset NAME       a factory preset, by name ("Haas10L")
  --param NAME=VALUE  a parameter by name, after the preset (repeatable, in order):
                      a value in the parameter's unit ("AheadLow15=-10",
                      "Freq=1200 Hz") or one of its value texts ("Mode=Left Only")
  --mono              the instance processes a mono block before its editor opens,
                      as on a mono track
  --value-entry NAME  the value entry of the parameter's control is open, as a
                      double click on the control opens it
  --resources DIR     the folder of the editor's images and font (default: the
                      built bundle's Contents/Resources)
  -h, --help          print this help
)";

namespace
{

double ParseScale(const std::string& text)
{
  char* end = nullptr;
  const double scale = std::strtod(text.c_str(), &end);
  // Trailing text such as "2x" leaves end on 'x' and is refused, strtod accepts "nan" and "inf" so
  // isfinite refuses them, and the bounds are inclusive, so "0.25" and "4" pass.
  if (text.empty() || *end != '\0' || !std::isfinite(scale) || scale < kMinScale ||
      scale > kMaxScale)
    throw UsageError("--scale needs a number from 0.25 to 4, not '" + text + "'");
  return scale;
}

ParameterSetting ParseSetting(const std::string& text)
{
  const size_t equals = text.find('=');
  // Only the first '=' splits, so "A=B=C" gives name "A" and value "B=C"; an empty value ("Freq=")
  // passes, an empty name does not.
  if (equals == std::string::npos || equals == 0)
    throw UsageError("--param needs NAME=VALUE, not '" + text + "'");
  return {text.substr(0, equals), text.substr(equals + 1)};
}

} // namespace

SnapshotOptions ParseSnapshotOptions(const std::vector<std::string>& args,
                                     const std::string& defaultResources)
{
  SnapshotOptions options;
  options.resources = defaultResources;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i)
  {
    const std::string& arg = args[i];
    // Takes the next argument even if it starts with '-', so "--preset --mono" sets the preset to
    // "--mono".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size())
        throw UsageError(arg + " needs a value");
      return args[++i];
    };
    // A repeated option keeps its last value, except --param, which appends.
    if (arg == "-h" || arg == "--help")
      options.help = true;
    else if (arg == "--scale")
      options.scale = ParseScale(value());
    else if (arg == "--preset")
      options.preset = value();
    else if (arg == "--param")
      options.parameters.push_back(ParseSetting(value()));
    else if (arg == "--mono")
      options.mono = true;
    else if (arg == "--value-entry")
      options.valueEntry = value();
    else if (arg == "--resources")
      options.resources = value();
    else if (arg.size() > 1 && arg[0] == '-')
      throw UsageError("unknown option '" + arg + "' (see --help)");
    else
      files.push_back(arg);
  }
  // Returning before the file count is checked lets "-h" alone succeed, with outputPath left
  // empty.
  if (options.help)
    return options;
  // A lone "-" counts as a file, since only arguments longer than one character that start with
  // '-' are options.
  if (files.size() != 1)
    throw UsageError("one output file is needed, not " + std::to_string(files.size()) +
                     " (see --help)");
  options.outputPath = files.front();
  return options;
}

} // namespace snapshot
