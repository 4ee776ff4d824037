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

// The outputs of a run: the latest result plus the tail of the one before, vectorised.
void OverlapAdd(float* __restrict output, const float* __restrict outBlock,
                const float* __restrict overlap, int n)
{
  for (int i = 0; i < n; ++i)
    output[i] = outBlock[i] + overlap[i];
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
  mKernelRe.resize(mBinCount);
  mKernelIm.resize(mBinCount);
  mNextKernel.resize(fftSize);
  mNextKernelRe.resize(mBinCount);
  mNextKernelIm.resize(mBinCount);
  // The taps past the kernel's length are the transform's zero padding; a larger size set up
  // before left taps there.
  std::fill(mNextKernel.begin() + mKernelLength, mNextKernel.end(), 0.0f);
  mBlockPos = 0;

  SetFilterFreq(frequency, windowValue);
  ClearAudioBuffers();
}

void FFTFIRFilter::SetFilterFreq(float frequency, float windowValue)
{
  BeginDesign(frequency, windowValue);
  ContinueDesign(DesignUnits());
  InstallDesign();
  mRequestedFrequency = frequency;
  mRequestedWindow = windowValue;
}

void FFTFIRFilter::RequestFilterFreq(float frequency, float windowValue)
{
  mRequestedFrequency = frequency;
  mRequestedWindow = windowValue;
}

void FFTFIRFilter::BeginDesign(float frequency, float windowValue)
{
  mNextFrequency = frequency;
  mNextWindow = windowValue;
  mSincStep = static_cast<double>(frequency / mRate) * (2.0 * std::numbers::pi);
  mBeta = static_cast<double>((frequency + frequency) / windowValue) * std::numbers::pi;
  mBesselBeta = Bessel(static_cast<float>(mBeta));
  mTapSum = 0.0f;
  mDesignDone = 0;
}

// Each tap is a sinc at the split frequency, peaking at the kernel's centre, weighted by a
// Kaiser-type window from the truncated series (the end taps keep a weight of 1/I0(beta)).
// The last unit brings the taps to unit gain at DC and transforms them.
void FFTFIRFilter::ContinueDesign(int units)
{
  const int taps = std::min(units, mKernelLength);
  for (int j = mDesignDone; j < taps; ++j)
  {
    const int n = j - mKernelCentre;
    const float sinc = n == 0 ? static_cast<float>(mSincStep)
                              : static_cast<float>(std::sin(mSincStep * n) / n);
    const float x = static_cast<float>(2 * j) / static_cast<float>(mWindowSpan) - 1.0f;
    const float s = std::sqrt(1.0f - x * x);
    const float tap = (Bessel(static_cast<float>(s * mBeta)) / mBesselBeta) * sinc;
    mNextKernel[j] = tap;
    mTapSum += tap;
  }
  mDesignDone = std::max(mDesignDone, taps);
  if (units < DesignUnits() || mDesignDone == DesignUnits())
    return;

  const float scale = 1.0f / mTapSum;
  for (int j = 0; j < mKernelLength; ++j)
    mNextKernel[j] *= scale;
  mFFT.fft(mNextKernel.data(), mNextKernelRe.data(), mNextKernelIm.data());
  mDesignDone = DesignUnits();
}

void FFTFIRFilter::InstallDesign()
{
  mKernelRe.swap(mNextKernelRe);
  mKernelIm.swap(mNextKernelIm);
  mKernelFrequency = mNextFrequency;
  mKernelWindow = mNextWindow;
  mDesignDone = kNoDesign;
}

// The design runs over the first half of a block, in proportion to the samples gathered, so
// that it is done well before the block's transforms whatever the owner's span lengths.
int FFTFIRFilter::DesignUnitsDue() const
{
  const long long span = std::max(mBlockLength / 2, 1);
  if (mBlockPos >= span)
    return DesignUnits();
  return static_cast<int>((mBlockPos * static_cast<long long>(DesignUnits()) + span - 1) / span);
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
  mStarting = true;
}

void FFTFIRFilter::CopyFirstChannelToSecond()
{
  std::copy(mInBlock1.begin(), mInBlock1.end(), mInBlock2.begin());
  std::copy(mOutBlock1.begin(), mOutBlock1.end(), mOutBlock2.begin());
  std::copy(mOverlap1.begin(), mOverlap1.end(), mOverlap2.begin());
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

void FFTFIRFilter::GatherRun(const float* input, float* output, float* inBlock,
                             const float* outBlock, const float* overlap, int n)
{
  std::copy_n(input, n, inBlock);
  OverlapAdd(output, outBlock, overlap, n);
}

void FFTFIRFilter::Process1(const float* input, float* output, int n)
{
  while (n > 0)
  {
    const int p = mBlockPos;
    const int run = BeginRun(n);
    GatherRun(input, output, mInBlock1.data() + p, mOutBlock1.data() + p, mOverlap1.data() + p,
              run);
    AdvanceRun(run, 1);
    input += run;
    output += run;
    n -= run;
  }
}

void FFTFIRFilter::Process2(const float* input1, const float* input2, float* output1,
                            float* output2, int n)
{
  while (n > 0)
  {
    const int p = mBlockPos;
    const int run = BeginRun(n);
    GatherRun(input1, output1, mInBlock1.data() + p, mOutBlock1.data() + p,
              mOverlap1.data() + p, run);
    GatherRun(input2, output2, mInBlock2.data() + p, mOutBlock2.data() + p,
              mOverlap2.data() + p, run);
    AdvanceRun(run, 2);
    input1 += run;
    input2 += run;
    output1 += run;
    output2 += run;
    n -= run;
  }
}

int FFTFIRFilter::BeginRun(int n)
{
  if (mStarting)
  {
    TakeRequest();
    mStarting = false;
  }
  return std::min(n, mBlockLength - mBlockPos);
}

void FFTFIRFilter::AdvanceRun(int run, int channels)
{
  mBlockPos += run;
  if (mDesignDone != kNoDesign)
    ContinueDesign(DesignUnitsDue());
  if (mBlockPos == mBlockLength)
    CompleteBlock(channels);
}

void FFTFIRFilter::CompleteBlock(int channels)
{
  if (mDesignDone != kNoDesign)
    InstallDesign();

  KeepTail(mOutBlock1, mOverlap1, mBlockLength);
  mFFT.fft(mInBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  MultiplyByKernel(mSpecRe1.data(), mSpecIm1.data(), mKernelRe.data(), mKernelIm.data(),
                   mBinCount);
  mFFT.ifft(mOutBlock1.data(), mSpecRe1.data(), mSpecIm1.data());
  if (channels == 2)
  {
    KeepTail(mOutBlock2, mOverlap2, mBlockLength);
    mFFT.fft(mInBlock2.data(), mSpecRe2.data(), mSpecIm2.data());
    MultiplyByKernel(mSpecRe2.data(), mSpecIm2.data(), mKernelRe.data(), mKernelIm.data(),
                     mBinCount);
    mFFT.ifft(mOutBlock2.data(), mSpecRe2.data(), mSpecIm2.data());
  }
  mBlockPos = 0;
  TakeRequest();
}

void FFTFIRFilter::TakeRequest()
{
  const bool differs =
    mRequestedFrequency != mKernelFrequency || mRequestedWindow != mKernelWindow;
  if (differs && mDesignDone == kNoDesign)
    BeginDesign(mRequestedFrequency, mRequestedWindow);
}
