#include "FFTFIRFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

// The spectral product, written so that the compiler vectorises it.
void MultiplyByKernel(float* __restrict re, float* __restrict im,
                      const float* __restrict kernelRe, const float* __restrict kernelIm,
                      int bins)
{
  for (int k = 0; k < bins; ++k)
  {
    const float a = re[k];
    const float b = im[k];
    re[k] = a * kernelRe[k] - b * kernelIm[k];
    im[k] = a * kernelIm[k] + kernelRe[k] * b;
  }
}

// The second half of the latest result becomes the overlap tail of the next block.
void KeepTail(const FFTFIRFilter::FloatVector& outBlock, FFTFIRFilter::FloatVector& overlap,
              int blockLength)
{
  std::copy_n(outBlock.begin() + blockLength, blockLength, overlap.begin());
}

} // namespace

FFTFIRFilter::FFTFIRFilter()
{
  SetUpFilter(1024, 500.0f, 500.0f, 44100.0f);
}

FFTFIRFilter::~FFTFIRFilter() = default;

void FFTFIRFilter::SetUpFilter(int fftSize, float frequency, float windowValue,
                               float sampleRate)
{
  // The engine is the one step that can refuse a size, so it goes first and a refused size
  // leaves the filter as it was.
  mFFT.init(static_cast<std::size_t>(fftSize));
  mRate = sampleRate;
  mTransformSize = fftSize;
  mBlockLength = fftSize / 2;
  mKernelLength = fftSize / 2 + 1;
  mWindowSpan = fftSize / 2;
  mKernelCentre = fftSize / 4;
  mBinCount = fftSize / 2 + 1;

  mInBlock1.resize(fftSize);
  mSpecRe1.resize(mBinCount);
  mSpecIm1.resize(mBinCount);
  mInBlock2.resize(fftSize);
  mSpecRe2.resize(mBinCount);
  mSpecIm2.resize(mBinCount);
  mOutBlock1.resize(fftSize);
  mOverlap1.resize(mBlockLength);
  mOutBlock2.resize(fftSize);
  mOverlap2.resize(mBlockLength);
  mKernel.resize(fftSize);
  mKernelRe.resize(mBinCount);
  mKernelIm.resize(mBinCount);
  mBlockPos = 0;

  SetFilterFreq(frequency, windowValue);
  ClearAudioBuffers();
}

void FFTFIRFilter::SetFilterFreq(float frequency, float windowValue)
{
  std::fill(mKernel.begin(), mKernel.end(), 0.0f);

  // Sinc at the split frequency, peaking at the kernel's centre.
  const double w = static_cast<double>(frequency / mRate) * (2.0 * std::numbers::pi);
  for (int j = 0; j < mKernelLength; ++j)
  {
    const int n = j - mKernelCentre;
    mKernel[j] = n == 0 ? static_cast<float>(w) : static_cast<float>(std::sin(w * n) / n);
  }

  // Kaiser-type window from the truncated series; the end taps keep a weight of 1/I0(beta).
  const double beta = static_cast<double>((frequency + frequency) / windowValue) * std::numbers::pi;
  const float besselBeta = Bessel(static_cast<float>(beta));
  for (int j = 0; j < mKernelLength; ++j)
  {
    const float x = static_cast<float>(2 * j) / static_cast<float>(mWindowSpan) - 1.0f;
    const float s = std::sqrt(1.0f - x * x);
    mKernel[j] = (Bessel(static_cast<float>(s * beta)) / besselBeta) * mKernel[j];
  }

  // Unit gain at DC.
  float sum = 0.0f;
  for (int j = 0; j < mKernelLength; ++j)
    sum += mKernel[j];
  const float scale = 1.0f / sum;
  for (int j = 0; j < mKernelLength; ++j)
    mKernel[j] *= scale;

  mFFT.fft(mKernel.data(), mKernelRe.data(), mKernelIm.data());
}

void FFTFIRFilter::ClearAudioBuffers()
{
  std::fill(mInBlock1.begin(), mInBlock1.end(), 0.0f);
  std::fill(mInBlock2.begin(), mInBlock2.end(), 0.0f);
  std::fill(mOutBlock1.begin(), mOutBlock1.end(), 0.0f);
  std::fill(mOutBlock2.begin(), mOutBlock2.end(), 0.0f);
  std::fill(mOverlap1.begin(), mOverlap1.end(), 0.0f);
  std::fill(mOverlap2.begin(), mOverlap2.end(), 0.0f);
  mBlockPos = 0;
}

float FFTFIRFilter::Bessel(float x)
{
  const float h = x * 0.5f;
  float power = 1.0f;
  float factorial = 1.0f;
  float sum = 0.0f;
  for (int k = 1; k <= 9; ++k)
  {
    power *= h;
    factorial *= static_cast<float>(k);
    const float term = power / factorial;
    sum += term * term;
  }
  return sum + 1.0f;
}

float FFTFIRFilter::CompleteBlock1(float input)
{
  const int p = mBlockLength - 1;
  const float output = mOutBlock1[p] + mOverlap1[p];
  mInBlock1[p] = input;
  KeepTail(mOutBlock1, mOverlap1, mBlockLength);
  mFFT.fft(mInBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  MultiplyByKernel(mSpecRe1.data(), mSpecIm1.data(), mKernelRe.data(), mKernelIm.data(),
                   mBinCount);
  mFFT.ifft(mOutBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  mBlockPos = 0;
  return output;
}

FFTFIRFilter::StereoSample FFTFIRFilter::CompleteBlock2(float input1, float input2)
{
  const int p = mBlockLength - 1;
  const StereoSample output{mOutBlock1[p] + mOverlap1[p], mOutBlock2[p] + mOverlap2[p]};
  mInBlock1[p] = input1;
  mInBlock2[p] = input2;
  KeepTail(mOutBlock1, mOverlap1, mBlockLength);
  KeepTail(mOutBlock2, mOverlap2, mBlockLength);
  mFFT.fft(mInBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  mFFT.fft(mInBlock2.data(), mSpecRe2.data(), mSpecIm2.data());
  MultiplyByKernel(mSpecRe1.data(), mSpecIm1.data(), mKernelRe.data(), mKernelIm.data(),
                   mBinCount);
  MultiplyByKernel(mSpecRe2.data(), mSpecIm2.data(), mKernelRe.data(), mKernelIm.data(),
                   mBinCount);
  mFFT.ifft(mOutBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  mFFT.ifft(mOutBlock2.data(), mSpecRe2.data(), mSpecIm2.data());
  mBlockPos = 0;
  return output;
}
