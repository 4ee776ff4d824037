// The whole plug-in through the framework's buffer handling, split band, stereo.
//
// BM_Plugin: 48 kHz in 512-frame blocks; compare its xRealtime with the crossover's in the same
// run. BM_PluginFreqAutomation: 192 kHz in 32-frame blocks with a new Freq before every block,
// as a host's automation delivers it; blockLoad is the mean time of a block as a fraction of
// the block's period (32 / 192000 s), worstBlockLoad that of the slowest block of each pass
// (one that runs the crossover's transforms after a redesign), as a median over the passes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "Veltoran.h"

namespace
{

using Clock = std::chrono::steady_clock;

// A stereo instance set up at the rate, with the factory preset "HighDetail" (split band, high
// band ahead, trims and wet/dry at work).
std::unique_ptr<Veltoran> MakePlugin(double rate, int hostBlock)
{
  auto plug = std::make_unique<Veltoran>(iplug::InstanceInfo{});
  plug->OnParamReset(iplug::kReset);
  plug->SetSampleRate(rate);
  plug->SetBlockSize(hostBlock);
  plug->SetChannelConnections(iplug::kInput, 0, 2, true);
  plug->SetChannelConnections(iplug::kOutput, 0, 2, true);
  plug->OnReset();
  plug->RestorePreset("HighDetail");
  return plug;
}

struct StereoBuffers
{
  explicit StereoBuffers(int frames)
  {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> dist(-1., 1.);
    for (int ch = 0; ch < 2; ++ch)
    {
      in[ch].resize(frames);
      out[ch].resize(frames);
      for (double& x : in[ch])
        x = dist(rng);
    }
  }

  // One host block of the frames from start.
  void Process(Veltoran& plug, int start, int frames)
  {
    double* ins[2] = {in[0].data() + start, in[1].data() + start};
    double* outs[2] = {out[0].data() + start, out[1].data() + start};
    plug.AttachBuffers(iplug::kInput, 0, 2, ins);
    plug.AttachBuffers(iplug::kOutput, 0, 2, outs);
    plug.ProcessBuffers(0., frames);
  }

  std::vector<double> in[2], out[2];
};

void BM_Plugin(benchmark::State& state)
{
  constexpr double kRate = 48000.;
  constexpr int kHostBlock = 512;
  constexpr int kFrames = 32 * kHostBlock;
  const auto plug = MakePlugin(kRate, kHostBlock);
  StereoBuffers buffers(kFrames);

  for (auto _ : state)
  {
    for (int start = 0; start < kFrames; start += kHostBlock)
      buffers.Process(*plug, start, kHostBlock);
    benchmark::DoNotOptimize(buffers.out[1].data());
    benchmark::ClobberMemory();
  }
  state.counters["xRealtime"] =
    benchmark::Counter(kFrames / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PluginFreqAutomation(benchmark::State& state)
{
  constexpr double kRate = 192000.;
  constexpr int kHostBlock = 32;
  constexpr int kFrames = 16384; // two transform blocks of the 16384-point crossover
  constexpr int kBlocks = kFrames / kHostBlock;
  constexpr double kPeriod = kHostBlock / kRate;
  const auto plug = MakePlugin(kRate, kHostBlock);
  StereoBuffers buffers(kFrames);
  iplug::IParam& freq = *plug->GetParam(kFreq);

  int changes = 0;
  std::vector<double> slowestBlocks; // per iteration, in seconds
  for (auto _ : state)
  {
    Clock::duration slowest{};
    for (int start = 0; start < kFrames; start += kHostBlock)
    {
      const Clock::time_point blockStart = Clock::now();
      freq.SetNormalized((++changes % 97) / 97.); // a new value in every block
      plug->OnParamChange(kFreq, iplug::kHost);
      buffers.Process(*plug, start, kHostBlock);
      slowest = std::max(slowest, Clock::now() - blockStart);
    }
    slowestBlocks.push_back(std::chrono::duration<double>(slowest).count());
    benchmark::DoNotOptimize(buffers.out[1].data());
    benchmark::ClobberMemory();
  }
  state.counters["blockLoad"] =
    benchmark::Counter(kBlocks * kPeriod, benchmark::Counter::kIsIterationInvariantRate |
                                            benchmark::Counter::kInvert);
  // The median keeps out the rare block that the system preempted.
  std::nth_element(slowestBlocks.begin(), slowestBlocks.begin() + slowestBlocks.size() / 2,
                   slowestBlocks.end());
  state.counters["worstBlockLoad"] = slowestBlocks[slowestBlocks.size() / 2] / kPeriod;
}

} // namespace

BENCHMARK(BM_Plugin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginFreqAutomation)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
