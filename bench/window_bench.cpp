// CPU that an open editor costs its host: the editor in a host window on an X display (the
// Xvfb that bench/window_cpu.sh starts), the host's run loop driving the window for 10 s,
// CPU time (user + system) of the whole process over that time as a percentage of one core.
// Once with nothing changing, once with parameter 0 automated by the host (a new value every
// 20 ms through setParamNormalized, as a host's automation playback sets the controller).
// The bundle is the first argument (default: the build's Veltoran.vst3); no audio runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

#include "EditorWindow.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RunLoop.h"

namespace
{

using Clock = std::chrono::steady_clock;

std::string gBundlePath = VELTORAN_BUNDLE;

double ProcessCPUSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void EditorCPU(benchmark::State& state, bool automated)
{
  vst3host::RunLoop runLoop;
  vst3host::PluginModule module(gBundlePath);
  vst3host::PluginInstance plugin(module, module.FindAudioEffect().cid);
  vst3host::EditorWindow editor(plugin, runLoop);
  if (!editor.Open())
  {
    state.SkipWithError("the editor did not open (is DISPLAY an X server?)");
    return;
  }
  runLoop.RunFor(std::chrono::seconds(1));

  constexpr auto kDuration = std::chrono::seconds(10);
  constexpr auto kAutomationStep = std::chrono::milliseconds(20);
  for (auto _ : state)
  {
    const double cpuStart = ProcessCPUSeconds();
    const Clock::time_point start = Clock::now();
    for (Clock::time_point now = start; now - start < kDuration; now = Clock::now())
    {
      if (automated)
      {
        // A slow sweep, a whole cycle every 4 s.
        const double phase = std::chrono::duration<double>(now - start).count() / 4.0;
        plugin.GetController()->setParamNormalized(
          0, 0.5 + 0.4 * std::sin(2.0 * std::numbers::pi * phase));
      }
      runLoop.RunFor(kAutomationStep);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_percent_of_core"] = 100.0 * (ProcessCPUSeconds() - cpuStart) / wall;
  }
  editor.Close();
}

void BM_EditorOpenIdle(benchmark::State& state) { EditorCPU(state, false); }
void BM_EditorOpenAutomated(benchmark::State& state) { EditorCPU(state, true); }

BENCHMARK(BM_EditorOpenIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_EditorOpenAutomated)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (argc > 1)
    gBundlePath = argv[1];
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
