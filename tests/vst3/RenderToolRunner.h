// Sound files and runs of veltoran-render for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vst3test {

struct Sound {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;              // libsndfile's SF_FORMAT_* bits
  std::vector<float> samples;  // interleaved

  size_t Frames() const;
};

void WriteSound(const std::filesystem::path& path, const Sound& sound);
Sound ReadSound(const std::filesystem::path& path);

// A signal that differs in every frame and channel, within -0.5..0.5.
Sound TestSignal(int channels, int frames, int format, int sampleRate = 48000);

struct ToolRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the tool with `args`, capturing its output in files inside `scratchDir`.
ToolRun RunRenderTool(const std::vector<std::string>& args, const std::filesystem::path& scratchDir);

// A fresh, empty directory for the current test.
std::filesystem::path MakeTestDirectory(const std::string& prefix);

}  // namespace vst3test
