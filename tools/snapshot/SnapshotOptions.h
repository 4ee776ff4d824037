// Command line of veltoran-snapshot.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace snapshot
{

struct ParameterSetting
{
  std::string name;
  std::string value; // as typed: a plain value (optionally with its unit) or a value text
};

struct SnapshotOptions
{
  std::string outputPath;
  // Pixels per layout unit: the picture is round(468 x scale) by round(339 x scale) pixels.
  double scale = 1.0;
  std::optional<std::string> preset;
  std::vector<ParameterSetting> parameters; // in command-line order, after the preset
  bool mono = false;
  // The parameter whose control gets a double click before the frame, opening its value entry.
  std::optional<std::string> valueEntry;
  std::string resources;
  bool help = false;
};

// A command line that cannot be run; the message is one line.
class UsageError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 4.0;

// args without the program name. Throws UsageError.
SnapshotOptions ParseSnapshotOptions(const std::vector<std::string>& args,
                                     const std::string& defaultResources);

extern const char* const kSnapshotUsage;

} // namespace snapshot
