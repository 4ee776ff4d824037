// veltoran-render: renders an audio file through the plug-in bundle, compensating its latency
// so that the output lines up sample-exactly with the input. See kRenderUsage.
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HostApplication.h"
#include "HostError.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RenderOptions.h"

using namespace vst3host;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr const char* kToolName = "veltoran-render";
// Below this length the render is over before a progress bar would help.
constexpr double kProgressMinSeconds = 30.0;

// Owns one libsndfile handle. The handle is null when sf_open fails, so callers must check Get
// before using it.
class SoundFile {
public:
  SoundFile(const std::string& path, int mode, SF_INFO& info)
      : mFile(sf_open(path.c_str(), mode, &info)) {}
  ~SoundFile() {
    if (mFile != nullptr) {
      sf_close(mFile);
    }
  }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  SNDFILE* Get() const { return mFile; }
  // Setting the handle to null lets Close run again, and lets the destructor run afterwards,
  // without closing twice.
  void Close() {
    if (mFile != nullptr) {
      sf_close(mFile);
      mFile = nullptr;
    }
  }

private:
  SNDFILE* mFile;
};

// These overloads let RenderFrames<Sample> pick the float or double call of libsndfile, which
// converts to and from the file's own format.
sf_count_t ReadFrames(SNDFILE* file, float* data, sf_count_t frames) {
  return sf_readf_float(file, data, frames);
}
sf_count_t ReadFrames(SNDFILE* file, double* data, sf_count_t frames) {
  return sf_readf_double(file, data, frames);
}
sf_count_t WriteFrames(SNDFILE* file, const float* data, sf_count_t frames) {
  return sf_writef_float(file, data, frames);
}
sf_count_t WriteFrames(SNDFILE* file, const double* data, sf_count_t frames) {
  return sf_writef_double(file, data, frames);
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string FormatNumber(double value) {
  char text[32];
  // %g keeps numbers short: 1200 prints as "1200" and 0.000001 as "1e-06".
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [parsed, error] = std::from_chars(text.data(), end, value);
  // Infinity and NaN are refused along with any text left over, so "1e3" passes but "12 dB" does
  // not.
  if (error != std::errc() || parsed != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A parameter value as typed on the command line, as a normalised value.
double ResolveValue(const PluginInstance& plugin, const ParameterDescription& parameter,
                    const std::string& text) {
  // "n:0.25" is taken as 0.25 as it stands; both 0 and 1 are allowed.
  if (text.rfind("n:", 0) == 0) {
    const std::optional<double> normalized = ParseNumber(std::string_view(text).substr(2));
    if (!normalized || *normalized < 0.0 || *normalized > 1.0) {
      throw HostError("normalised value for " + parameter.title + " must be from 0 to 1, not '" +
                      text.substr(2) + "'");
    }
    return *normalized;
  }
  // The plain ends come from the normalised values 0 and 1, and they may be in either order, which
  // is why min and max are used below.
  const double low = plugin.NormalizedToPlain(parameter.id, 0.0);
  const double high = plugin.NormalizedToPlain(parameter.id, 1.0);
  if (const std::optional<double> plain = ParseNumber(text)) {
    // The slack grows with the range, so a value that only just misses an end through rounding
    // still passes; a range of -60 to 0 gives a slack of 6e-8.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(high - low));
    if (*plain < std::min(low, high) - tolerance || *plain > std::max(low, high) + tolerance) {
      throw HostError("value " + text + " for " + parameter.title + " is outside its range " +
                      FormatNumber(low) + " to " + FormatNumber(high));
    }
    return std::clamp(plugin.PlainToNormalized(parameter.id, *plain), 0.0, 1.0);
  }
  // A value text is tried only when the text is not a number, so text that reads as a number
  // always takes the plain path.
  if (const std::optional<double> normalized = plugin.GetValueFromText(parameter.id, text)) {
    return std::clamp(*normalized, 0.0, 1.0);
  }
  throw HostError("'" + text + "' is not a value of " + parameter.title + " (give a number from " +
                  FormatNumber(low) + " to " + FormatNumber(high) +
                  ", a value text, or n: and a normalised value)");
}

struct Change {
  ParamID id;
  double normalized;
};

Change ResolvePreset(const PluginInstance& plugin, const std::string& name) {
  const std::optional<ParameterDescription> programChange = plugin.FindProgramChangeParameter();
  const std::optional<ProgramList> list =
      programChange ? plugin.FindProgramList(*programChange) : std::nullopt;
  if (!list || list->programNames.empty()) {
    throw HostError("the plug-in offers no presets");
  }
  const std::vector<std::string>& names = list->programNames;
  // An exact match is tried first, then a case-insensitive one; the first name that matches wins.
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) {
    found = std::find_if(names.begin(), names.end(),
                         [&](const std::string& candidate) { return Lower(candidate) == Lower(name); });
  }
  if (found == names.end()) {
    std::string known;
    for (const std::string& candidate : names) {
      known += (known.empty() ? "" : ", ") + candidate;
    }
    throw HostError("unknown preset '" + name + "' (presets: " + known + ")");
  }
  const auto index = static_cast<double>(found - names.begin());
  // Presets are spread evenly over 0 to 1: with 5 names, index 2 gives 0.5, and a single preset
  // gives 0.
  const double normalized = names.size() > 1 ? index / static_cast<double>(names.size() - 1) : 0.0;
  return {programChange->id, normalized};
}

std::vector<Change> ResolveParameters(const PluginInstance& plugin,
                                      const std::vector<ParameterSetting>& settings) {
  std::vector<Change> changes;
  for (const ParameterSetting& setting : settings) {
    const std::optional<ParameterDescription> parameter = plugin.FindParameter(setting.name);
    if (!parameter) {
      throw HostError("unknown parameter '" + setting.name + "' (see --list)");
    }
    // Read-only parameters are rejected before their value is resolved.
    if ((parameter->flags & ParameterInfo::kIsReadOnly) != 0) {
      throw HostError("parameter " + parameter->title + " is read-only");
    }
    changes.push_back({parameter->id, ResolveValue(plugin, *parameter, setting.value)});
  }
  return changes;
}

std::string Padded(const std::string& text, size_t width) {
  // There is always at least one space after the text: "Frequency" at width 14 gets five spaces,
  // and longer text gets one.
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

void ListPlugin(const RenderOptions& options) {
  PluginModule module(options.bundlePath);
  const ClassDescription& effect = module.FindAudioEffect();
  PluginInstance plugin(module, effect.cid, {.hostName = kToolName});

  std::printf("%s %s by %s (%s)\n\n", effect.name.c_str(), effect.version.c_str(),
              effect.vendor.c_str(), options.bundlePath.c_str());
  std::printf("Parameters (title, unit, range, default, steps):\n");
  for (const ParameterDescription& parameter : plugin.GetParameters()) {
    const double low = plugin.NormalizedToPlain(parameter.id, 0.0);
    const double high = plugin.NormalizedToPlain(parameter.id, 1.0);
    const double defaultPlain = plugin.NormalizedToPlain(parameter.id, parameter.defaultNormalized);
    const std::string defaultText =
        plugin.GetValueText(parameter.id, parameter.defaultNormalized).value_or("");
    // stepCount counts the gaps between values, so 3 steps list 4 values at the normalised values
    // 0, 1/3, 2/3 and 1. Value texts are listed only for 1 to 32 steps.
    std::string steps = parameter.stepCount == 0
                            ? "continuous"
                            : std::to_string(parameter.stepCount + 1) + " values";
    if (parameter.stepCount > 0 && parameter.stepCount <= 32) {
      steps += ":";
      for (int32 step = 0; step <= parameter.stepCount; ++step) {
        const double normalized = static_cast<double>(step) / parameter.stepCount;
        steps += (step == 0 ? " " : " | ") + plugin.GetValueText(parameter.id, normalized).value_or("?");
      }
    }
    std::string notes;
    if ((parameter.flags & ParameterInfo::kIsProgramChange) != 0) notes += " [presets]";
    if ((parameter.flags & ParameterInfo::kIsBypass) != 0) notes += " [bypass]";
    if ((parameter.flags & ParameterInfo::kIsReadOnly) != 0) notes += " [read-only]";
    if ((parameter.flags & ParameterInfo::kIsHidden) != 0) notes += " [hidden]";
    std::printf("  %s%s%s default %s (%s), %s%s\n", Padded(parameter.title, 14).c_str(),
                Padded(parameter.units, 5).c_str(),
                Padded(FormatNumber(low) + " .. " + FormatNumber(high), 18).c_str(),
                FormatNumber(defaultPlain).c_str(), defaultText.c_str(), steps.c_str(),
                notes.c_str());
  }

  std::printf("\nPresets:\n");
  const std::optional<ParameterDescription> programChange = plugin.FindProgramChangeParameter();
  const std::optional<ProgramList> list =
      programChange ? plugin.FindProgramList(*programChange) : std::nullopt;
  // A program-change parameter without a program list also prints "(none)".
  if (!list) {
    std::printf("  (none)\n");
    return;
  }
  for (const std::string& name : list->programNames) {
    std::printf("  %s\n", name.c_str());
  }
}

// Redraws one line on stderr only when the whole percentage changes; mShown -1 means nothing has
// been drawn yet, so the destructor adds a newline only after a bar has been drawn.
class ProgressBar {
public:
  ProgressBar(sf_count_t total, bool enabled) : mTotal(total), mEnabled(enabled) {}
  ~ProgressBar() {
    if (mEnabled && mShown >= 0) {
      std::fputc('\n', stderr);
    }
  }

  void Update(sf_count_t done) {
    if (!mEnabled || mTotal <= 0) {
      return;
    }
    // For example, 441000 done of 1323000 gives 33%, which fills 13 of the 40 cells; min caps the
    // percentage at 100.
    const int percent = static_cast<int>(std::min<sf_count_t>(100, done * 100 / mTotal));
    if (percent == mShown) {
      return;
    }
    mShown = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), percent);
    std::fflush(stderr);
  }

private:
  sf_count_t mTotal;
  bool mEnabled;
  int mShown = -1;
};

// Feeds the whole input and then `latency` frames of silence; drops the first `latency`
// output frames and writes exactly as many frames as were read.
template <class Sample>
void RenderFrames(PluginInstance& plugin, SNDFILE* input, SNDFILE* output, int channels,
                  sf_count_t frames, sf_count_t latency, int blockSize, ProgressBar& progress) {
  const auto block = static_cast<size_t>(blockSize);
  const auto channelCount = static_cast<size_t>(channels);
  // One interleaved buffer serves twice in each block: first for the frames read, then for the
  // frames to write.
  std::vector<Sample> interleaved(block * channelCount);
  std::vector<std::vector<Sample>> in(channelCount, std::vector<Sample>(block));
  std::vector<std::vector<Sample>> out(channelCount, std::vector<Sample>(block));
  std::vector<Sample*> inPointers(channelCount);
  std::vector<Sample*> outPointers(channelCount);
  for (size_t c = 0; c < channelCount; ++c) {
    inPointers[c] = in[c].data();
    outPointers[c] = out[c].data();
  }

  // For example, 1000 frames, a latency of 64 and blocks of 1024: the first block reads 1000
  // frames, pads them with 24 frames of silence and writes output frames 64 to 1023 (960 frames).
  // The second block is 40 frames of silence, and all 40 are written, which makes 1000.
  const sf_count_t total = frames + latency;
  sf_count_t processed = 0;
  sf_count_t read = 0;
  sf_count_t written = 0;
  bool inputEnded = false;
  while (written < frames) {
    // The last block is shortened so that exactly `total` frames are processed.
    const auto count = static_cast<size_t>(std::min<sf_count_t>(blockSize, total - processed));
    size_t got = 0;
    if (!inputEnded) {
      got = static_cast<size_t>(ReadFrames(input, interleaved.data(), static_cast<sf_count_t>(count)));
      read += static_cast<sf_count_t>(got);
      // A short read marks the end of the input; every later block is then silence alone.
      inputEnded = got < count;
    }
    // Zeroes what the read did not fill, and with it the frames left over from the block before.
    std::fill(interleaved.begin() + static_cast<std::ptrdiff_t>(got * channelCount),
              interleaved.end(), Sample(0));
    for (size_t c = 0; c < channelCount; ++c) {
      const Sample* from = interleaved.data() + c;
      Sample* to = in[c].data();
      for (size_t i = 0; i < count; ++i) {
        to[i] = from[i * channelCount];
      }
    }
    const tresult result = plugin.Process(inPointers.data(), outPointers.data(),
                                          static_cast<int32>(count));
    if (result != kResultOk) {
      throw HostError("the plug-in failed to process a block (result " + std::to_string(result) +
                      ")");
    }

    const sf_count_t blockStart = processed;
    processed += static_cast<sf_count_t>(count);
    // The frames kept are those that fall both in this block and in [latency, latency + frames).
    const sf_count_t first = std::max<sf_count_t>(latency, blockStart);
    const sf_count_t last = std::min<sf_count_t>(processed, latency + frames);
    if (last > first) {
      const auto offset = static_cast<size_t>(first - blockStart);
      const auto keep = static_cast<size_t>(last - first);
      for (size_t c = 0; c < channelCount; ++c) {
        const Sample* from = out[c].data() + offset;
        Sample* to = interleaved.data() + c;
        for (size_t i = 0; i < keep; ++i) {
          to[i * channelCount] = from[i];
        }
      }
      // A short write counts as a failure, so the output never silently loses frames.
      if (WriteFrames(output, interleaved.data(), static_cast<sf_count_t>(keep)) !=
          static_cast<sf_count_t>(keep)) {
        throw HostError(std::string("cannot write the output: ") + sf_strerror(output));
      }
      written += static_cast<sf_count_t>(keep);
    }
    // Without this check the loop could not end: `written` would never reach a header count that
    // the data falls short of, so the loop stops once every frame read has come through the
    // latency.
    if (inputEnded && read < frames && processed >= read + latency) {
      // The file held fewer frames than its header announced.
      break;
    }
    // Progress counts frames written against the header's frame count.
    progress.Update(written);
  }
}

void Render(const RenderOptions& options) {
  std::error_code error;
  // The error_code overloads do not throw; when the check fails, the file is treated as missing.
  if (!std::filesystem::exists(options.inputPath, error)) {
    throw HostError("no such file: " + options.inputPath);
  }
  SF_INFO inputInfo{};
  SoundFile input(options.inputPath, SFM_READ, inputInfo);
  if (input.Get() == nullptr) {
    // With a null handle, sf_strerror reports the error of the last failed open.
    throw HostError("cannot read " + options.inputPath + ": " + sf_strerror(nullptr));
  }
  if (inputInfo.channels < 1 || inputInfo.channels > 2) {
    throw HostError(options.inputPath + " has " + std::to_string(inputInfo.channels) +
                    " channels; only mono and stereo files are supported");
  }
  // equivalent is asked only when the output exists.
  if (std::filesystem::exists(options.outputPath, error) &&
      std::filesystem::equivalent(options.inputPath, options.outputPath, error)) {
    throw HostError("the output would overwrite the input " + options.inputPath);
  }

  // The factory holds its host context until the module unloads, so the context comes first.
  HostApplication factoryContext(kToolName);
  PluginModule module(options.bundlePath);
  module.SetHostContext(&factoryContext);
  PluginInstance plugin(module, module.FindAudioEffect().cid, {.hostName = kToolName});

  std::vector<Change> presetChanges;
  // Presets and parameters are resolved before Configure and Activate, so a bad name fails before
  // anything is processed.
  if (options.preset) {
    presetChanges.push_back(ResolvePreset(plugin, *options.preset));
  }
  std::vector<Change> parameterChanges = ResolveParameters(plugin, options.parameters);

  plugin.Configure({.sampleRate = static_cast<double>(inputInfo.samplerate),
                    .maxBlockSize = options.blockSize,
                    .sampleSize = options.doublePrecision ? kSample64 : kSample32,
                    .processMode = kOffline,
                    .inputChannels = inputInfo.channels,
                    .outputChannels = inputInfo.channels});
  plugin.Activate();
  // The preset first, in a block of its own, so that the parameters given override it.
  for (const std::vector<Change>* changes : {&presetChanges, &parameterChanges}) {
    if (changes->empty()) {
      continue;
    }
    for (const Change& change : *changes) {
      plugin.SetParameter(change.id, change.normalized);
    }
    // Each group is flushed on its own.
    if (plugin.Flush() != kResultOk) {
      throw HostError("the plug-in refused the parameter changes");
    }
  }
  // Restart requests raised by the changes are handled before the latency is read.
  plugin.HandleRestartRequests();
  const auto latency = static_cast<sf_count_t>(plugin.GetLatency());

  SF_INFO outputInfo{};
  outputInfo.samplerate = inputInfo.samplerate;
  outputInfo.channels = inputInfo.channels;
  // sf_format_check tests the format against this rate and channel count; a format that libsndfile
  // can only read is rejected here.
  outputInfo.format = options.floatOutput ? (SF_FORMAT_WAV | SF_FORMAT_FLOAT) : inputInfo.format;
  if (!sf_format_check(&outputInfo)) {
    throw HostError("cannot write the input's file format; try --float");
  }
  SoundFile output(options.outputPath, SFM_WRITE, outputInfo);
  if (output.Get() == nullptr) {
    throw HostError("cannot write " + options.outputPath + ": " + sf_strerror(nullptr));
  }
  // Integer formats clip instead of wrapping around.
  sf_command(output.Get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

  const bool longFile =
      static_cast<double>(inputInfo.frames) > kProgressMinSeconds * inputInfo.samplerate;
  try {
    // The bar lives inside the try block, so its closing newline is printed before any error
    // message.
    ProgressBar progress(inputInfo.frames, longFile && isatty(STDERR_FILENO) == 1);
    if (options.doublePrecision) {
      RenderFrames<double>(plugin, input.Get(), output.Get(), inputInfo.channels,
                           inputInfo.frames, latency, options.blockSize, progress);
    } else {
      RenderFrames<float>(plugin, input.Get(), output.Get(), inputInfo.channels,
                          inputInfo.frames, latency, options.blockSize, progress);
    }
  } catch (...) {
    // On any failure, the output is closed and the partial file removed before the error travels
    // on; an error while removing is ignored.
    output.Close();
    std::filesystem::remove(options.outputPath, error);
    throw;
  }
  output.Close();
}

}  // namespace

// Exit codes: 0 on success, 2 for a bad command line, 1 for any other failure.
int main(int argc, char** argv) {
  RenderOptions options;
  try {
    // argv + 1 skips the program name.
    options = ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc),
                                 DefaultBundlePath());
  } catch (const UsageError& usage) {
    std::fprintf(stderr, "%s: %s (see --help)\n", kToolName, usage.what());
    return 2;
  }
  // Help is printed before any bundle is loaded.
  if (options.help) {
    std::fputs(kRenderUsage, stdout);
    return 0;
  }
  try {
    if (options.list) {
      ListPlugin(options);
    } else {
      Render(options);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", kToolName, failure.what());
    return 1;
  }
  return 0;
}
