/*
 * Tests the conventions of AudioFFT. The forward transform gives the unscaled real DFT as n/2+1
 * real and imaginary bins and leaves its input untouched. The inverse scales by 1/n and ignores
 * the imaginary parts of bins 0 and n/2. Further tests cover unaligned arrays, the refusal of
 * sizes that are not powers of two, transforms before init, re-initialisation, concurrent set-up
 * and the build-time wisdom. The known signals pair a generator with its closed-form spectrum;
 * noise is checked against a slow double-precision DFT.
 */
#include "AlignedAllocator.h"
#include "AudioFFT.h"
#include "FFTWPlanning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

using Buffer = std::vector<float, audiofft::AlignedAllocator<float>>;
using Spectrum = std::vector<std::complex<double>>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The generator is seeded, so the same seed gives the same buffer; the "noise" signal and its
// spectrum each regenerate identical samples.
Buffer Noise(std::size_t size, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
  Buffer signal(size);
  for (float& sample : signal)
    sample = distribution(generator);
  return signal;
}

// The DFT as the engine must give it, in double precision.
Spectrum ReferenceDft(const Buffer& signal)
{
  const std::size_t n = signal.size();
  // Only bins 0 to n/2 are kept, since the spectrum of a real signal is conjugate-symmetric.
  Spectrum spectrum(n / 2 + 1);
  // Reducing k*t modulo n keeps the angle within one turn, so large products lose no precision.
  // For example, n=8, k=3, t=5 gives 15 % 8 = 7 and an angle of -2pi*7/8.
  for (std::size_t k = 0; k <= n / 2; ++k)
    for (std::size_t t = 0; t < n; ++t)
      spectrum[k] += static_cast<double>(signal[t]) *
                     std::polar(1.0, -kTwoPi * static_cast<double>((k * t) % n) / n);
  return spectrum;
}

// A known signal and its spectrum, for one size.
struct KnownSignal
{
  const char* name;
  Buffer (*signal)(std::size_t size);
  Spectrum (*spectrum)(std::size_t size);
};

const KnownSignal kKnownSignals[] = {
    {"impulse at 3",
     [](std::size_t n) {
       Buffer x(n);
       // The 3 % n keeps the impulse inside the buffer: for n=2 it lands at index 1.
       x[3 % n] = 1.0f;
       return x;
     },
     [](std::size_t n) {
       Spectrum s(n / 2 + 1);
       for (std::size_t k = 0; k < s.size(); ++k)
         s[k] = std::polar(1.0, -kTwoPi * static_cast<double>(k * (3 % n)) / n);
       return s;
     }},
    {"constant 0.25",
     [](std::size_t n) { return Buffer(n, 0.25f); },
     [](std::size_t n) {
       Spectrum s(n / 2 + 1);
       // Only the DC bin is nonzero and it sums all samples; for n=8 that is 2.0.
       s[0] = 0.25 * n;
       return s;
     }},
    {"cosine in bin 1",
     [](std::size_t n) {
       Buffer x(n);
       for (std::size_t t = 0; t < n; ++t)
         x[t] = static_cast<float>(std::cos(kTwoPi * t / n));
       return x;
     },
     [](std::size_t n) {
       Spectrum s(n / 2 + 1);
       // For n=2, bin 1 is the Nyquist bin, where the cosine is 1, -1. Its sum is 1 - (-1) = 2 =
       // n, not n/2.
       s[1] += n == 2 ? static_cast<double>(n) : n / 2.0;
       return s;
     }},
    {"sine in bin n/4",
     [](std::size_t n) {
       Buffer x(n);
       for (std::size_t t = 0; t < n; ++t)
         x[t] = static_cast<float>(std::sin(kTwoPi * (n / 4) * t / n));
       return x;
     },
     [](std::size_t n) {
       Spectrum s(n / 2 + 1);
       if (n >= 4)
         s[n / 4] = {0.0, -(n / 2.0)};
       return s;
     }},
    {"alternating signs",
     [](std::size_t n) {
       Buffer x(n);
       for (std::size_t t = 0; t < n; ++t)
         x[t] = t % 2 ? -1.0f : 1.0f;
       return x;
     },
     [](std::size_t n) {
       Spectrum s(n / 2 + 1);
       // At the Nyquist bin e^(-i pi t) = (-1)^t, so every term adds +1, giving n.
       s[n / 2] = static_cast<double>(n);
       return s;
     }},
    {"noise", [](std::size_t n) { return Noise(n, 7); },
     [](std::size_t n) { return ReferenceDft(Noise(n, 7)); }},
};

// The signal back from its spectrum: fft, then ifft, on aligned arrays.
Buffer RoundTrip(audiofft::AudioFFT& fft, const Buffer& signal)
{
  const std::size_t n = fft.size();
  Buffer re(n / 2 + 1);
  Buffer im(n / 2 + 1);
  Buffer result(n);
  fft.fft(signal.data(), re.data(), im.data());
  fft.ifft(result.data(), re.data(), im.data());
  return result;
}

// An engine initialised at the size under test.
class AudioFFTConventions : public testing::TestWithParam<std::size_t>
{
protected:
  // The body runs after the members are initialised, so n already holds the parameter here.
  AudioFFTConventions() { fft.init(n); }

  const std::size_t n = GetParam();
  audiofft::AudioFFT fft;
};

TEST_P(AudioFFTConventions, ForwardGivesTheUnscaledDftAndKeepsItsInput)
{
  for (const KnownSignal& known : kKnownSignals)
  {
    SCOPED_TRACE(known.name);
    const Buffer signal = known.signal(n);
    const Buffer untouched = signal;
    const Spectrum expected = known.spectrum(n);
    // Filling with 99 shows that every bin is written, including the zero ones.
    Buffer re(n / 2 + 1, 99.0f);
    Buffer im(n / 2 + 1, 99.0f);
    fft.fft(signal.data(), re.data(), im.data());

    // Float error grows with the length of the sum; at n=1024 the allowance is about 0.01.
    const double tolerance = 1e-5 * n;
    for (std::size_t k = 0; k <= n / 2; ++k)
    {
      EXPECT_NEAR(re[k], expected[k].real(), tolerance) << "bin " << k;
      EXPECT_NEAR(im[k], expected[k].imag(), tolerance) << "bin " << k;
    }
    // Bins 0 and n/2 of a real signal must have an imaginary part of exactly zero, not merely a
    // small one.
    EXPECT_EQ(im[0], 0.0f);
    EXPECT_EQ(im[n / 2], 0.0f);
    EXPECT_EQ(signal, untouched);
  }
}

TEST_P(AudioFFTConventions, InverseScalesByOneOverNAndIgnoresTheOuterImaginaryParts)
{
  for (const KnownSignal& known : kKnownSignals)
  {
    SCOPED_TRACE(known.name);
    const Buffer signal = known.signal(n);
    const Spectrum spectrum = known.spectrum(n);
    Buffer re(n / 2 + 1);
    Buffer im(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k)
    {
      re[k] = static_cast<float>(spectrum[k].real());
      im[k] = static_cast<float>(spectrum[k].imag());
    }
    // The outer imaginary parts are set to arbitrary values; the result may not depend on them.
    im[0] = 1234.0f;
    im[n / 2] = -567.0f;
    const Buffer reBefore = re;
    const Buffer imBefore = im;

    Buffer result(n, 99.0f);
    fft.ifft(result.data(), re.data(), im.data());
    for (std::size_t t = 0; t < n; ++t)
      EXPECT_NEAR(result[t], signal[t], 1e-5) << "sample " << t;
    // The inverse must leave its spectrum arrays as they were, so it may not work in place on
    // them.
    EXPECT_EQ(re, reBefore);
    EXPECT_EQ(im, imBefore);
  }
}

TEST_P(AudioFFTConventions, RoundTripGivesTheInputBack)
{
  const Buffer signal = Noise(n, 3);
  const Buffer result = RoundTrip(fft, signal);
  for (std::size_t t = 0; t < n; ++t)
    EXPECT_NEAR(result[t], signal[t], 1e-6f) << "sample " << t;
}

// Sizes 2 and 4 exercise the edge cases of the known signals; 1024 exercises the larger tolerance.
INSTANTIATE_TEST_SUITE_P(Sizes, AudioFFTConventions, testing::Values(2, 4, 8, 64, 1024),
                         testing::PrintToStringParamName());

// Arrays that do not start on FFTW's alignment take the staged path and must agree exactly
// with the direct one.
TEST(AudioFFT, UnalignedArraysGiveTheSameResults)
{
  const std::size_t n = 256;
  audiofft::AudioFFT fft;
  fft.init(n);
  const Buffer signal = Noise(n, 11);
  Buffer re(n / 2 + 1);
  Buffer im(n / 2 + 1);
  Buffer result(n);
  fft.fft(signal.data(), re.data(), im.data());
  fft.ifft(result.data(), re.data(), im.data());

  // Each array starts one float after an aligned start, so every pointer passed below is off
  // FFTW's alignment.
  Buffer shiftedSignal(n + 1);
  std::copy(signal.begin(), signal.end(), shiftedSignal.begin() + 1);
  Buffer shiftedRe(n / 2 + 2);
  Buffer shiftedIm(n / 2 + 2);
  Buffer shiftedResult(n + 1);
  fft.fft(shiftedSignal.data() + 1, shiftedRe.data() + 1, shiftedIm.data() + 1);
  fft.ifft(shiftedResult.data() + 1, shiftedRe.data() + 1, shiftedIm.data() + 1);

  EXPECT_TRUE(std::equal(re.begin(), re.end(), shiftedRe.begin() + 1));
  EXPECT_TRUE(std::equal(im.begin(), im.end(), shiftedIm.begin() + 1));
  EXPECT_TRUE(std::equal(result.begin(), result.end(), shiftedResult.begin() + 1));
  // The slot before the shifted output still holds its initial zero, so the inverse wrote nothing
  // before its start.
  EXPECT_EQ(shiftedResult[0], 0.0f);
}

TEST(AudioFFT, RefusesSizesThatAreNotPowersOfTwoAndKeepsItsPlans)
{
  audiofft::AudioFFT fft;
  fft.init(16);
  // Zero and one are refused as well, even though 1 is 2^0.
  for (std::size_t size : {0u, 1u, 3u, 12u, 1000u})
    EXPECT_THROW(fft.init(size), std::invalid_argument) << size;
  // A refused size keeps the earlier size and plans; the round trip below proves that the plans
  // still work.
  EXPECT_EQ(fft.size(), 16u);

  const Buffer signal = Noise(16, 5);
  const Buffer result = RoundTrip(fft, signal);
  for (std::size_t t = 0; t < 16; ++t)
    EXPECT_NEAR(result[t], signal[t], 1e-6f);
}

TEST(AudioFFT, TransformsDoNothingBeforeInit)
{
  audiofft::AudioFFT fft;
  Buffer data(8, 1.0f);
  Buffer re(5, 2.0f);
  Buffer im(5, 3.0f);
  fft.fft(data.data(), re.data(), im.data());
  fft.ifft(data.data(), re.data(), im.data());
  // Without init, neither transform may touch any array.
  EXPECT_EQ(data, Buffer(8, 1.0f));
  EXPECT_EQ(re, Buffer(5, 2.0f));
  EXPECT_EQ(im, Buffer(5, 3.0f));
}

TEST(AudioFFT, ResizingKeepsTheConventionsAtEachSize)
{
  audiofft::AudioFFT fft;
  // The sizes grow, shrink, repeat the same size twice in a row and end small, so re-init is
  // tested for each kind of change.
  for (std::size_t n : {64u, 512u, 64u, 64u, 8u})
  {
    fft.init(n);
    ASSERT_EQ(fft.size(), n);
    const Buffer signal = Noise(n, static_cast<unsigned>(n));
    const Spectrum expected = ReferenceDft(signal);
    Buffer re(n / 2 + 1);
    Buffer im(n / 2 + 1);
    fft.fft(signal.data(), re.data(), im.data());
    for (std::size_t k = 0; k <= n / 2; ++k)
      EXPECT_NEAR(re[k], expected[k].real(), 1e-5 * n) << "size " << n << " bin " << k;
  }
}

// Hosts create plug-in instances on several threads at once; planning and freeing plans
// race inside FFTW unless the engine serialises them.
TEST(AudioFFT, EnginesSetUpConcurrentlyOnSeveralThreadsAllWork)
{
  constexpr int kThreads = 8;
  constexpr std::size_t kSizes[] = {128, 256, 512, 1024};
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int index = 0; index < kThreads; ++index)
  {
    // Each thread writes only its own element of failures, so no lock is needed.
    threads.emplace_back([index, &failures, &kSizes] {
      for (int round = 0; round < 6; ++round)
      {
        audiofft::AudioFFT fft;
        // Thread 0 in round 0 plans 128, then 256, then 128 again. The rotation by index puts
        // different sizes on different threads at the same moment, while each init frees the
        // earlier plans.
        const std::size_t n = kSizes[(index + round) % 4];
        fft.init(n);
        fft.init(kSizes[(index + round + 1) % 4]);
        fft.init(n);
        const Buffer signal = Noise(n, static_cast<unsigned>(index * 100 + round));
        const Buffer result = RoundTrip(fft, signal);
        for (std::size_t t = 0; t < n; ++t)
          if (std::fabs(result[t] - signal[t]) > 1e-5f)
            ++failures[index];
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

// The wisdom recorded at build time covers every plan the crossover asks for, so that no
// set-up has to measure on the machine that built it.
TEST(AudioFFT, BuildWisdomCoversTheCrossoverSizes)
{
  // FFTW returns 1 when the wisdom string is imported successfully.
  ASSERT_EQ(fftwf_import_wisdom_from_string(audiofft::kBuildWisdom), 1);
  for (int size : audiofft::kWisdomSizes)
  {
    SCOPED_TRACE(size);
    float* real = fftwf_alloc_real(size);
    fftwf_complex* spectrum = fftwf_alloc_complex(size / 2 + 1);
    // With FFTW_WISDOM_ONLY the planner returns null when no wisdom matches, so a non-null plan
    // proves that the size is covered.
    const unsigned wisdomOnly = audiofft::kPlanFlags | FFTW_WISDOM_ONLY;
    fftwf_plan forward = fftwf_plan_dft_r2c_1d(size, real, spectrum, wisdomOnly);
    fftwf_plan inverse = fftwf_plan_dft_c2r_1d(size, spectrum, real, wisdomOnly);
    EXPECT_NE(forward, nullptr);
    EXPECT_NE(inverse, nullptr);
    if (forward)
      fftwf_destroy_plan(forward);
    if (inverse)
      fftwf_destroy_plan(inverse);
    fftwf_free(spectrum);
    fftwf_free(real);
  }
}

} // namespace
