/*
 * Helpers for the render-tool tests. They write and read sound files through libsndfile, make a
 * deterministic test signal, and run the tool through the shell with its stdout and stderr
 * captured in files. They also make a fresh directory for each test. RunRenderTool writes its
 * capture files into scratchDir, so that directory must exist first, as MakeTestDirectory ensures.
 */
#include "RenderToolRunner.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace vst3test {

namespace fs = std::filesystem;

size_t Sound::Frames() const {
  // Zero channels gives zero frames instead of dividing by zero.
  return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels);
}

void WriteSound(const fs::path& path, const Sound& sound) {
  SF_INFO info{};
  info.samplerate = sound.sampleRate;
  info.channels = sound.channels;
  info.format = sound.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  // A failing ASSERT here returns only from WriteSound, and the calling test goes on running.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  sf_writef_float(file, sound.samples.data(), static_cast<sf_count_t>(sound.Frames()));
  sf_close(file);
}

Sound ReadSound(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Sound sound;
  if (file == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return sound;
  }
  sound.sampleRate = info.samplerate;
  sound.channels = info.channels;
  sound.format = info.format;
  // Samples are interleaved, so the buffer holds frames times channels floats.
  sound.samples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, sound.samples.data(), info.frames);
  sf_close(file);
  return sound;
}

Sound TestSignal(int channels, int frames, int format, int sampleRate) {
  Sound sound{sampleRate, channels, format, {}};
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // The frequency scales with c+1 and the phase shifts by c, so the channels differ from each
      // other. The 0.5 factor keeps every sample within -0.5..0.5.
      sound.samples.push_back(0.5f * static_cast<float>(std::sin(0.013 * i * (c + 1) + c)));
    }
  }
  return sound;
}

namespace {
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Each embedded quote becomes '\'' (close, escaped quote, reopen), so the shell sees the whole
    // text as one literal word. For example, it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

ToolRun RunRenderTool(const std::vector<std::string>& args, const fs::path& scratchDir) {
  std::string command = Quote(RENDER_TOOL_PATH);
  for (const std::string& arg : args) {
    command.append(" ").append(Quote(arg));
  }
  const fs::path out = scratchDir / "stdout.txt";
  const fs::path err = scratchDir / "stderr.txt";
  // ">" truncates, so each run's captures replace the previous run's.
  command.append(" >").append(Quote(out)).append(" 2>").append(Quote(err));
  const int status = std::system(command.c_str());
  // A tool that did not exit normally, for example because it was killed by a signal, reports -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

fs::path MakeTestDirectory(const std::string& prefix) {
  // current_test_info is only available while a test runs, so this must be called from inside a
  // test.
  const fs::path dir = fs::path(::testing::TempDir()) /
                       (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Leftovers from an earlier run of the same test are removed before the directory is recreated.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace vst3test
