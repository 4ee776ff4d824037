// Command line of veltoran-render.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vst3host {

struct ParameterSetting {
  std::string name;
  std::string value;  // as typed: plain, a value text, or "n:" and a normalised value
};

struct RenderOptions {
  std::string bundlePath;
  std::optional<std::string> preset;
  std::vector<ParameterSetting> parameters;  // in command-line order
  int blockSize = 1024;
  bool doublePrecision = true;
  bool floatOutput = false;
  bool list = false;
  bool help = false;
  std::string inputPath;
  std::string outputPath;
};

// A command line that cannot be run; the message is one line.
class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxBlockSize = 65536;

// `args` without the program name. Throws UsageError.
RenderOptions ParseRenderOptions(const std::vector<std::string>& args,
                                 const std::string& defaultBundlePath);

// $HOME/.vst3/Veltoran.vst3, the first place hosts look.
std::string DefaultBundlePath();

extern const char* const kRenderUsage;

}  // namespace vst3host
