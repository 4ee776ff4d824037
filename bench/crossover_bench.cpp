// The crossover as the plug-in runs it, against the bare cost of its transforms.
//
// xRealtime is seconds of stereo audio at 48 kHz processed per second of wall time.

#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr float kRate = 48000.0f;
constexpr int kHostBlock = 512;
constexpr int kFrames = 32 * kHostBlock; // a whole number of crossover blocks at every size

using Buffer = FFTFIRFilter::FloatVector;

Buffer Noise(int length, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
  Buffer signal(length);
  for (float& sample : signal)
    sample = distribution(generator);
  return signal;
}

benchmark::Counter Realtime(double audioSecondsPerIteration)
{
  return benchmark::Counter(audioSecondsPerIteration,
                            benchmark::Counter::kIsIterationInvariantRate);
}

// One host block split into bands the way the signal path does it: the crossover and the
// latency delay in spans, then high = delayed - low.
void SplitBlock(FFTFIRFilter& crossover, FIRDelayComp2& latencyDelay, const float* left,
                const float* right, float* lowLeft, float* lowRight, float* highLeft,
                float* highRight, int frames)
{
  crossover.Process2(left, right, lowLeft, lowRight, frames);
  latencyDelay.Process2(left, right, highLeft, highRight, frames);
  for (int i = 0; i < frames; ++i)
  {
    highLeft[i] -= lowLeft[i];
    highRight[i] -= lowRight[i];
  }
}

void BM_Crossover(benchmark::State& state)
{
  // On the heap, as the plug-in owns them.
  const int size = static_cast<int>(state.range(0));
  const auto crossover = std::make_unique<FFTFIRFilter>();
  crossover->SetUpFilter(size, 1000.0f, 60.0f, kRate);
  const auto latencyDelay = std::make_unique<FIRDelayComp2>();
  latencyDelay->SetUpDelay(crossover->GetLatency());
  const Buffer left = Noise(kFrames, 1);
  const Buffer right = Noise(kFrames, 2);
  Buffer lowLeft(kFrames), lowRight(kFrames), highLeft(kFrames), highRight(kFrames);

  for (auto _ : state)
  {
    for (int start = 0; start < kFrames; start += kHostBlock)
      SplitBlock(*crossover, *latencyDelay, left.data() + start, right.data() + start,
                 lowLeft.data() + start, lowRight.data() + start, highLeft.data() + start,
                 highRight.data() + start, kHostBlock);
    benchmark::DoNotOptimize(highRight.data());
    benchmark::ClobberMemory();
  }
  state.counters["xRealtime"] = Realtime(kFrames / kRate);
}

// One forward and one inverse transform per channel per half block on the plans given, which
// read and write `signal`; nothing else. Destroys the plans.
void TimeTransformPair(benchmark::State& state, int size, float* signal, fftwf_plan forward,
                       fftwf_plan inverse)
{
  const Buffer noise = Noise(size, 3);
  std::copy(noise.begin(), noise.end(), signal);
  for (auto _ : state)
  {
    for (int channel = 0; channel < 2; ++channel)
    {
      fftwf_execute(forward);
      fftwf_execute(inverse);
    }
    benchmark::ClobberMemory();
  }
  state.counters["xRealtime"] = Realtime(size / 2 / kRate);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
}

// The floor: FFTW's measured plans on interleaved spectra.
void BM_TransformFloor(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  float* signal = fftwf_alloc_real(size);
  fftwf_complex* spectrum = fftwf_alloc_complex(size / 2 + 1);
  TimeTransformPair(state, size, signal,
                    fftwf_plan_dft_r2c_1d(size, signal, spectrum, FFTW_MEASURE),
                    fftwf_plan_dft_c2r_1d(size, spectrum, signal, FFTW_MEASURE));
  fftwf_free(spectrum);
  fftwf_free(signal);
}

// The same floor through FFTW's split-array interface, which writes separate real and
// imaginary arrays directly; kept to show why the engine does not use it.
void BM_TransformFloorSplitArrays(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  float* signal = fftwf_alloc_real(size);
  float* re = fftwf_alloc_real(size / 2 + 1);
  float* im = fftwf_alloc_real(size / 2 + 1);
  const fftwf_iodim dimension{size, 1, 1};
  TimeTransformPair(
    state, size, signal,
    fftwf_plan_guru_split_dft_r2c(1, &dimension, 0, nullptr, signal, re, im, FFTW_MEASURE),
    fftwf_plan_guru_split_dft_c2r(1, &dimension, 0, nullptr, re, im, signal, FFTW_MEASURE));
  fftwf_free(im);
  fftwf_free(re);
  fftwf_free(signal);
}

// A set-up at a size the process has not planned before: what the first plug-in instance at
// a sample rate pays. FFTW's wisdom is dropped before each one.
void BM_FirstSetUp(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  FFTFIRFilter crossover;
  for (auto _ : state)
  {
    state.PauseTiming();
    crossover.SetUpFilter(2, 1000.0f, 60.0f, kRate);
    fftwf_forget_wisdom();
    state.ResumeTiming();
    crossover.SetUpFilter(size, 1000.0f, 60.0f, kRate);
  }
}

// A set-up again at the size in use, as a second instance or a repeated reset pays.
void BM_RepeatedSetUp(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  FFTFIRFilter crossover;
  crossover.SetUpFilter(size, 1000.0f, 60.0f, kRate);
  for (auto _ : state)
    crossover.SetUpFilter(size, 1000.0f, 60.0f, kRate);
}

// A kernel redesign at the size in use, as a frequency change costs the audio thread.
void BM_KernelRedesign(benchmark::State& state)
{
  const int size = static_cast<int>(state.range(0));
  FFTFIRFilter crossover;
  crossover.SetUpFilter(size, 1000.0f, 60.0f, kRate);
  float frequency = 1000.0f;
  for (auto _ : state)
  {
    frequency = frequency == 1000.0f ? 1200.0f : 1000.0f;
    crossover.SetFilterFreq(frequency, 60.0f);
  }
}

} // namespace

BENCHMARK(BM_Crossover)->Arg(4096)->Arg(8192)->Arg(16384)->MinTime(1.0);
BENCHMARK(BM_TransformFloor)->Arg(4096)->Arg(8192)->Arg(16384)->MinTime(1.0);
BENCHMARK(BM_TransformFloorSplitArrays)->Arg(4096)->Arg(8192)->Arg(16384)->MinTime(1.0);
BENCHMARK(BM_FirstSetUp)->Arg(1024)->Arg(4096)->Arg(8192)->Arg(16384)
    ->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedSetUp)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelRedesign)->Arg(4096)->Arg(8192)->Arg(16384)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
