/*
 * Turns the render tool's arguments into RenderOptions and holds its usage text.
 * ParseRenderOptions walks the arguments once. An option takes its value either after '=' in the
 * same argument or from the next argument, and any word that does not start with '-' is collected
 * as a file. After the loop, --help and --list accept no files, and a render needs exactly two.
 * Every rejected command line ends in a UsageError with a one-line message.
 */
#include "RenderOptions.h"

#include <charconv>
#include <cstdlib>

namespace vst3host {

const char* const kRenderUsage = R"(usage: veltoran-render [options] IN.wav OUT.wav
       veltoran-render [--bundle PATH] --list

Renders an audio file through the Veltoran VST3 plug-in. The output is aligned
sample-exactly with the input: the plug-in's latency is compensated (silence is fed
after the input and the first latency frames are dropped), so nothing of the tail is
lost and the output has the input's length. It keeps the input's sample rate, channel
count and file format (unless --float). Mono and stereo files are supported.

options:
  --bundle PATH       the plug-in bundle (default: $HOME/.vst3/Veltoran.vst3)
  --preset NAME       select a factory preset by name (see --list)
  --param NAME=VALUE  set a parameter (repeatable; applied after the preset, in order).
                      VALUE is one of
                        a plain value in the parameter's unit:  Freq=1200  Dry=-10
                        a value text:                           "Mode=Left Only"
                        a normalised value 0..1 after "n:":     Wet=n:0.25
  --block N           frames per process call, 1 to 65536 (default 1024)
  --single            process 32-bit samples, as most hosts do (default: 64-bit,
                      which spares the plug-in a conversion)
  --float             write a 32-bit float WAV file instead of the input's format
  --list              print the parameters (title, unit, range, default, steps) and
                      the presets, then exit
  -h, --help          print this help
)";

namespace {

int ParseBlockSize(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars must use up the whole text, so "12x", "" and "+8" are all rejected before the range
  // check.
  const auto [parsed, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || parsed != end || value < 1 || value > kMaxBlockSize) {
    throw UsageError("--block needs a whole number from 1 to " + std::to_string(kMaxBlockSize) +
                     ", not '" + text + "'");
  }
  return value;
}

ParameterSetting ParseSetting(const std::string& text) {
  const size_t equals = text.find('=');
  // A position of 0 rejects "=5", which has an empty name. The split is at the first '=', so
  // "Mode=A=B" gives the value "A=B", and "Freq=" gives an empty value.
  if (equals == std::string::npos || equals == 0) {
    throw UsageError("--param needs NAME=VALUE, not '" + text + "'");
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace

RenderOptions ParseRenderOptions(const std::vector<std::string>& args,
                                 const std::string& defaultBundlePath) {
  RenderOptions options;
  options.bundlePath = defaultBundlePath;
  std::vector<std::string> files;

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> attached;
    // Only "--" options are split at '=', so "--param=Freq=1200" yields "--param" with the
    // attached value "Freq=1200", which ParseSetting splits again.
    if (arg.rfind("--", 0) == 0) {
      if (const size_t equals = arg.find('='); equals != std::string::npos) {
        attached = arg.substr(equals + 1);
        arg.resize(equals);
      }
    }
    // Without an attached value, the next argument is consumed however it looks, so "--preset
    // --list" makes "--list" the preset name.
    const auto value = [&]() -> std::string {
      if (attached) {
        return *attached;
      }
      if (i + 1 >= args.size()) {
        throw UsageError(arg + " needs a value");
      }
      return args[++i];
    };
    // Switches reject an attached value, as in "--single=1".
    const auto flag = [&]() {
      if (attached) {
        throw UsageError(arg + " takes no value");
      }
    };

    if (arg == "--bundle") {
      options.bundlePath = value();
    } else if (arg == "--preset") {
      options.preset = value();
    } else if (arg == "--param") {
      options.parameters.push_back(ParseSetting(value()));
    } else if (arg == "--block") {
      options.blockSize = ParseBlockSize(value());
    } else if (arg == "--single") {
      flag();
      options.doublePrecision = false;
    } else if (arg == "--float") {
      flag();
      options.floatOutput = true;
    } else if (arg == "--list") {
      flag();
      options.list = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }

  // Help and list are settled before the file count, so "--list" alone is valid.
  if (options.help || options.list) {
    if (!files.empty()) {
      throw UsageError(options.help ? "--help takes no files" : "--list takes no files");
    }
    return options;
  }
  if (files.size() != 2) {
    // For example, three files give "got 3 files", and one file gives "got 1 file".
    throw UsageError("expected an input and an output file, got " + std::to_string(files.size()) +
                     (files.size() == 1 ? " file" : " files"));
  }
  options.inputPath = files[0];
  options.outputPath = files[1];
  return options;
}

std::string DefaultBundlePath() {
  const char* home = std::getenv("HOME");
  // With HOME unset, the path starts at "/.vst3".
  return std::string(home != nullptr ? home : "") + "/.vst3/Veltoran.vst3";
}

}  // namespace vst3host
