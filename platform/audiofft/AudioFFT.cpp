#include "AudioFFT.h"
#include "FFTWPlanning.h"

#include <dlfcn.h>
#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace audiofft
{

namespace
{

// FFTW's planner and its wisdom are process-wide and not thread-safe, while hosts set up
// several plug-in instances on different threads at once.
std::mutex& PlannerMutex()
{
  static std::mutex mutex;
  return mutex;
}

// Done once per process, before the first plan: FFTW keeps its planner and wisdom in library
// globals. When a host unloads the plug-in and nothing else holds FFTW, the library would be
// unloaded with it, leaving that memory orphaned on every reload; when the host shares FFTW,
// its own plans must survive us. Keeping the shared library loaded for the life of the process
// serves both (nothing to do when FFTW is linked into our own module). Then the build's wisdom
// spares the first plan of each size its measuring.
void PrepareFFTW()
{
  static std::once_flag once;
  std::call_once(once, [] {
    Dl_info fftw{}, self{};
    if (dladdr(reinterpret_cast<void*>(&fftwf_execute), &fftw) != 0 &&
        dladdr(reinterpret_cast<void*>(&PrepareFFTW), &self) != 0 &&
        fftw.dli_fbase != self.dli_fbase)
      dlopen(fftw.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);

    const std::lock_guard lock(PlannerMutex());
    fftwf_import_wisdom_from_string(kBuildWisdom);
  });
}

bool IsPowerOfTwo(std::size_t size)
{
  return size >= 2 && (size & (size - 1)) == 0;
}

// FFTW's split-array transforms run 10 to 40 % slower than the interleaved ones on this
// library, more than the two passes below cost, so the engine transforms to and from an
// interleaved spectrum and splits it in a loop the compiler vectorises.
void SplitSpectrum(const float* __restrict spectrum, float* __restrict re,
                   float* __restrict im, std::size_t bins)
{
  for (std::size_t k = 0; k < bins; ++k)
  {
    re[k] = spectrum[2 * k];
    im[k] = spectrum[2 * k + 1];
  }
  im[0] = 0.0f;
  im[bins - 1] = 0.0f;
}

// Interleaves with the inverse transform's 1/N folded in, and without reading the imaginary
// parts of the first and last bin.
void JoinSpectrum(float* __restrict spectrum, const float* __restrict re,
                  const float* __restrict im, std::size_t bins, float scale)
{
  for (std::size_t k = 0; k < bins; ++k)
  {
    spectrum[2 * k] = re[k] * scale;
    spectrum[2 * k + 1] = im[k] * scale;
  }
  spectrum[1] = 0.0f;
  spectrum[2 * bins - 1] = 0.0f;
}

} // namespace

AudioFFT::AudioFFT() noexcept = default;

AudioFFT::~AudioFFT()
{
  const std::lock_guard lock(PlannerMutex());
  Release();
}

void AudioFFT::init(std::size_t size)
{
  if (size == mSize)
    return;
  if (!IsPowerOfTwo(size))
    throw std::invalid_argument("AudioFFT size must be a power of two of at least 2");
  PrepareFFTW();

  const std::lock_guard lock(PlannerMutex());
  Release();
  const int n = static_cast<int>(size);
  mSpectrum = reinterpret_cast<float*>(fftwf_alloc_complex(size / 2 + 1));
  mStage = fftwf_alloc_real(size);
  if (!mSpectrum || !mStage)
  {
    Release();
    throw std::bad_alloc();
  }
  auto* spectrum = reinterpret_cast<fftwf_complex*>(mSpectrum);
  mForward = fftwf_plan_dft_r2c_1d(n, mStage, spectrum, kPlanFlags);
  mInverse = fftwf_plan_dft_c2r_1d(n, spectrum, mStage, kPlanFlags);
  if (!mForward || !mInverse)
  {
    Release();
    throw std::runtime_error("FFTW could not plan the AudioFFT transforms");
  }
  mSize = size;
}

void AudioFFT::fft(const float* data, float* re, float* im)
{
  if (mSize == 0)
    return;
  // An out-of-place real-to-complex plan leaves its input as it is.
  float* input = const_cast<float*>(data);
  if (fftwf_alignment_of(input) != fftwf_alignment_of(mStage))
  {
    std::copy(data, data + mSize, mStage);
    input = mStage;
  }
  fftwf_execute_dft_r2c(mForward, input, reinterpret_cast<fftwf_complex*>(mSpectrum));
  SplitSpectrum(mSpectrum, re, im, mSize / 2 + 1);
}

void AudioFFT::ifft(float* data, const float* re, const float* im)
{
  if (mSize == 0)
    return;
  JoinSpectrum(mSpectrum, re, im, mSize / 2 + 1, 1.0f / static_cast<float>(mSize));
  const bool direct = fftwf_alignment_of(data) == fftwf_alignment_of(mStage);
  // The complex-to-real transform overwrites the engine's spectrum, never the caller's.
  fftwf_execute_dft_c2r(mInverse, reinterpret_cast<fftwf_complex*>(mSpectrum),
                        direct ? data : mStage);
  if (!direct)
    std::copy(mStage, mStage + mSize, data);
}

void AudioFFT::Release() noexcept
{
  if (mForward)
    fftwf_destroy_plan(mForward);
  if (mInverse)
    fftwf_destroy_plan(mInverse);
  fftwf_free(mSpectrum);
  fftwf_free(mStage);
  mForward = nullptr;
  mInverse = nullptr;
  mSpectrum = nullptr;
  mStage = nullptr;
  mSize = 0;
}

} // namespace audiofft
