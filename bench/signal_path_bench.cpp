// The signal path alone, 48 kHz stereo in 512-frame host blocks, split band and wideband: the
// crossover runs in both, so that a switch never brings back old audio, and wideband costs what
// split band does. BM_SignalPathClear: dropping the audio history, what stopping processing costs
// the thread that stops it (some hosts stop on their audio thread), at each transform size.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "SignalPath.h"

namespace
{

void BM_SignalPath(benchmark::State& state)
{
  constexpr double kRate = 48000.;
  constexpr int kHostBlock = 512;
  constexpr int kFrames = 32 * kHostBlock;
  const auto path = std::make_unique<SignalPath>();
  path->Prepare(kRate, 1200.f, 60.f);
  SignalPath::Settings settings;
  settings.split = state.range(0) != 0;
  settings.frequency = 1200.f;
  settings.high.delay = 96;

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
      const double* ins[2] = {in[0].data() + start, in[1].data() + start};
      double* outs[2] = {out[0].data() + start, out[1].data() + start};
      path->Process(ins, outs, kHostBlock, settings);
    }
    benchmark::DoNotOptimize(out[1].data());
    benchmark::ClobberMemory();
  }
  state.counters["xRealtime"] =
    benchmark::Counter(kFrames / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SignalPathClear(benchmark::State& state)
{
  const auto path = std::make_unique<SignalPath>();
  path->Prepare(static_cast<double>(state.range(0)), 1000.f, 60.f);
  for (auto _ : state)
  {
    path->Clear();
    benchmark::ClobberMemory();
  }
}

} // namespace

BENCHMARK(BM_SignalPath)->ArgName("split")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignalPathClear)->ArgName("rate")->Arg(48000)->Arg(96000)->Arg(192000)
    ->Unit(benchmark::kMicrosecond);
