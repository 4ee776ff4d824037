// The whole plug-in through the framework's buffer handling, split band, stereo, 48 kHz,
// 512-frame blocks: compare its xRealtime with the crossover's in the same run.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Veltoran.h"

namespace
{

constexpr double kRate = 48000.;
constexpr int kHostBlock = 512;
constexpr int kFrames = 32 * kHostBlock;

void BM_Plugin(benchmark::State& state)
{
  auto owned = std::make_unique<Veltoran>(iplug::InstanceInfo{});
  Veltoran& plug = *owned;
  plug.OnParamReset(iplug::kReset);
  plug.SetSampleRate(kRate);
  plug.SetBlockSize(kHostBlock);
  plug.SetChannelConnections(iplug::kInput, 0, 2, true);
  plug.SetChannelConnections(iplug::kOutput, 0, 2, true);
  plug.OnReset();
  plug.RestorePreset("HighDetail"); // split band, high band ahead, trims and wet/dry at work

  std::mt19937 rng(1);
  std::uniform_real_distribution<double> dist(-1., 1.);
  std::vector<double> in[2], out[2];
  for (int ch = 0; ch < 2; ++ch)
  {
    in[ch].resize(kFrames);
    out[ch].resize(kFrames);
    for (double& x : in[ch])
      x = dist(rng);
  }

  for (auto _ : state)
  {
    for (int start = 0; start < kFrames; start += kHostBlock)
    {
      double* ins[2] = {in[0].data() + start, in[1].data() + start};
      double* outs[2] = {out[0].data() + start, out[1].data() + start};
      plug.AttachBuffers(iplug::kInput, 0, 2, ins);
      plug.AttachBuffers(iplug::kOutput, 0, 2, outs);
      plug.ProcessBuffers(0., kHostBlock);
    }
    benchmark::DoNotOptimize(out[1].data());
    benchmark::ClobberMemory();
  }
  state.counters["xRealtime"] =
    benchmark::Counter(kFrames / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_Plugin)->Unit(benchmark::kMicrosecond);
