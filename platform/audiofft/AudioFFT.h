#pragma once

#include <cstddef>

struct fftwf_plan_s;

namespace audiofft
{

/// Real FFT of a power-of-two size on FFTW (single precision), spectra as separate arrays of
/// real and imaginary parts with size/2+1 entries each.
///   audiofft::AudioFFT fft;
///   fft.init(4096);                       // plans; call off the audio thread
///   fft.fft(signal, re, im); fft.ifft(signal, re, im);   // round trip gives signal back
///
/// Conventions:
/// - fft writes the unscaled DFT X[k] = sum x[n] e^(-2 pi i k n / N), k = 0..N/2; the
///   imaginary parts of bins 0 and N/2 are written as exactly zero. The input is not changed.
/// - ifft writes x[n] = (1/N) sum X[k] e^(+2 pi i k n / N) over all N bins, bins above N/2
///   being the conjugates of bin N-k; the imaginary parts of bins 0 and N/2 are not read, and
///   re and im are not changed.
///
/// Only init and the destructor plan or free, under one process-wide lock, so engines may be
/// set up on several threads at once. fft and ifft neither allocate nor lock; one engine must
/// not run transforms on two threads at a time (it owns a scratch spectrum). A data array
/// aligned as FFTW's own allocations (AlignedAllocator's 64 bytes always are) is transformed
/// directly; any other is staged through an engine buffer, with the same results.
class AudioFFT
{
public:
  AudioFFT() noexcept;
  ~AudioFFT();
  AudioFFT(const AudioFFT&) = delete;
  AudioFFT& operator=(const AudioFFT&) = delete;

  /// Plans both transforms for size points (a power of two, at least 2). Planning measures
  /// the candidates the first time a size is seen in the process and is cheap afterwards;
  /// calling again with the current size does nothing. Throws std::invalid_argument for any
  /// other size (the engine is then unchanged), and std::bad_alloc or std::runtime_error
  /// when memory or the planner fails. Before the first init the transforms do nothing.
  void init(std::size_t size);

  /// size floats of data in, size/2+1 real and imaginary parts out.
  void fft(const float* data, float* re, float* im);

  /// size/2+1 real and imaginary parts in, size floats of data out.
  void ifft(float* data, const float* re, const float* im);

  /// The size of the last successful init, 0 before.
  std::size_t size() const noexcept { return mSize; }

private:
  void Release() noexcept;

  std::size_t mSize = 0;
  fftwf_plan_s* mForward = nullptr;
  fftwf_plan_s* mInverse = nullptr;
  float* mSpectrum = nullptr; // size/2+1 interleaved complex bins, scratch of every transform
  float* mStage = nullptr;    // size floats, used only for callers' unaligned data arrays
};

} // namespace audiofft
