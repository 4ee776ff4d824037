// The whole plug-in through the framework's buffer handling, stereo.
//
// BM_Plugin: 48 kHz in 512-frame blocks, split band and wideband; compare its xRealtime with the
// crossover's in the same run. BM_PluginBlockLoad: the time of a block as a fraction of its
// period at small host blocks, with Freq still and with a new Freq before every block.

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

// A stereo instance set up at the rate, with a factory preset: "HighDetail" (split band, high
// band ahead, trims and wet/dry at work) unless another is named.
std::unique_ptr<Veltoran> MakePlugin(double rate, int hostBlock,
                                     const char* preset = "HighDetail")
{
  auto plug = std::make_unique<Veltoran>(iplug::InstanceInfo{});
  plug->OnParamReset(iplug::kReset);
  plug->SetSampleRate(rate);
  plug->SetBlockSize(hostBlock);
  plug->SetChannelConnections(iplug::kInput, 0, 2, true);
  plug->SetChannelConnections(iplug::kOutput, 0, 2, true);
  plug->OnReset();
  plug->RestorePreset(preset);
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
  // Split band, or wideband ("SimpleDoubler").
  const auto plug =
    MakePlugin(kRate, kHostBlock, state.range(0) != 0 ? "HighDetail" : "SimpleDoubler");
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

// The slowest block of a pass as a fraction of the block's period, at the rate and host block
// size given, with Freq still or moved before every block as a host's automation delivers it.
// A pass covers two transform blocks of the crossover, so it holds two blocks that run the
// transforms; worstBlockLoad is the median over the passes of each pass's slowest block (the
// median keeps out the rare block that the system preempted), blockLoad the mean block.
void BM_PluginBlockLoad(benchmark::State& state)
{
  const double rate = static_cast<double>(state.range(0));
  const int hostBlock = static_cast<int>(state.range(1));
  const bool freqMoves = state.range(2) != 0;
  const int frames = rate > 96000. ? 16384 : rate > 48000. ? 8192 : 4096;
  const int blocks = frames / hostBlock;
  const double period = hostBlock / rate;
  const auto plug = MakePlugin(rate, hostBlock);
  StereoBuffers buffers(frames);
  iplug::IParam& freq = *plug->GetParam(kFreq);

  int changes = 0;
  std::vector<double> slowestBlocks; // per pass, in seconds
  for (auto _ : state)
  {
    Clock::duration slowest{};
    for (int start = 0; start < frames; start += hostBlock)
    {
      const Clock::time_point blockStart = Clock::now();
      if (freqMoves)
      {
        freq.SetNormalized((++changes % 97) / 97.);
        plug->OnParamChange(kFreq, iplug::kHost);
      }
      buffers.Process(*plug, start, hostBlock);
      slowest = std::max(slowest, Clock::now() - blockStart);
    }
    slowestBlocks.push_back(std::chrono::duration<double>(slowest).count());
    benchmark::DoNotOptimize(buffers.out[1].data());
    benchmark::ClobberMemory();
  }
  state.counters["blockLoad"] =
    benchmark::Counter(blocks * period, benchmark::Counter::kIsIterationInvariantRate |
                                          benchmark::Counter::kInvert);
  std::nth_element(slowestBlocks.begin(), slowestBlocks.begin() + slowestBlocks.size() / 2,
                   slowestBlocks.end());
  state.counters["worstBlockLoad"] = slowestBlocks[slowestBlocks.size() / 2] / period;
}

} // namespace

BENCHMARK(BM_Plugin)->ArgName("split")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginBlockLoad)
  ->ArgNames({"rate", "block", "freqMoves"})
  ->ArgsProduct({{96000}, {32}, {0, 1}})
  ->ArgsProduct({{192000}, {64, 32}, {0, 1}})
  ->Unit(benchmark::kMicrosecond)
  ->MinTime(2.0);
