#pragma once

#include "AlignedAllocator.h"
#include "AudioFFT.h"

#include <utility>
#include <vector>

/// Linear-phase FIR low-pass of the crossover: a windowed sinc at the split frequency,
/// normalised to unit gain at DC, applied by FFT block convolution with overlap-add. It
/// returns the low band GetLatency() (three quarters of the FFT size) samples late and is
/// one half (-6 dB) at the split frequency.
///   FFTFIRFilter crossover;
///   crossover.SetUpFilter(4096, 1000.0f, 60.0f, 48000.0f);
///   crossover.Process2(left, right, lowLeft, lowRight);
///
/// Set-up allocates; processing, clearing, redesigning and GetLatency do not. Nothing here
/// locks: the owner keeps set-up, clearing, redesign and processing from overlapping.
class FFTFIRFilter
{
public:
  using FloatVector = std::vector<float, audiofft::AlignedAllocator<float>>;

  FFTFIRFilter();
  ~FFTFIRFilter();
  FFTFIRFilter(const FFTFIRFilter&) = delete;
  FFTFIRFilter& operator=(const FFTFIRFilter&) = delete;

  /// Sizes everything for fftSize points (a power of two of at least 2), designs the kernel
  /// and clears the signal state. A size the engine refuses throws std::invalid_argument
  /// before anything changes.
  void SetUpFilter(int fftSize, float frequency, float windowValue, float sampleRate);

  /// Redesigns the kernel at the rate and size of the last set-up; it acts from the next
  /// block end on, and the signal state is kept.
  void SetFilterFreq(float frequency, float windowValue);

  /// Zeroes the signal state of both channels: the next fftSize/2 outputs are zero.
  void ClearAudioBuffers();

  /// The window's I0 series, truncated after its ninth term.
  static float Bessel(float x);

  /// The delay of the low band in samples.
  int GetLatency() const { return (mTransformSize / 4) * 3; }

  /// Whether the next processing call (Process1 or Process2) completes a block and so runs
  /// the block's transforms: a kernel redesigned right before that call filters the block.
  bool NextCallCompletesBlock() const { return mBlockPos + 1 >= mBlockLength; }

  /// One sample of the first channel. The output never depends on this call's input.
  void Process1(float input, float& output)
  {
    const int p = mBlockPos;
    if (p + 1 < mBlockLength) [[likely]]
    {
      output = mOutBlock1[p] + mOverlap1[p];
      mInBlock1[p] = input;
      mBlockPos = p + 1;
    }
    else
    {
      output = CompleteBlock1(input);
    }
  }

  /// One sample of each channel; the first channel comes out as Process1 would give it.
  void Process2(float input1, float input2, float& output1, float& output2)
  {
    const int p = mBlockPos;
    if (p + 1 < mBlockLength) [[likely]]
    {
      output1 = mOutBlock1[p] + mOverlap1[p];
      output2 = mOutBlock2[p] + mOverlap2[p];
      mInBlock1[p] = input1;
      mInBlock2[p] = input2;
      mBlockPos = p + 1;
    }
    else
    {
      const StereoSample output = CompleteBlock2(input1, input2);
      output1 = output.first;
      output2 = output.second;
    }
  }

private:
  using StereoSample = std::pair<float, float>;

  // The last call of a block, out of line: it takes the outputs, stores the inputs, does the
  // block's work and starts the next block. Returning the outputs keeps them out of memory
  // on the common path, where nothing has to survive a call.
  float CompleteBlock1(float input);
  StereoSample CompleteBlock2(float input1, float input2);

  FloatVector mInBlock1;  // N: gathered samples, then N/2 zeros of padding that stay zero
  FloatVector mSpecRe1;   // N/2+1: block spectrum and its product with the kernel (scratch)
  FloatVector mSpecIm1;   // N/2+1
  FloatVector mInBlock2;  // N
  FloatVector mSpecRe2;   // N/2+1
  FloatVector mSpecIm2;   // N/2+1
  FloatVector mOutBlock1; // N: latest block result; first half being output, second the next tail
  FloatVector mOverlap1;  // N/2: second half of the result before the latest
  FloatVector mOutBlock2; // N
  FloatVector mOverlap2;  // N/2
  FloatVector mKernel;    // N: taps 0 to N/2, then zeros
  FloatVector mKernelRe;  // N/2+1: the kernel's spectrum
  FloatVector mKernelIm;  // N/2+1
  int mBlockPos = 0;      // next position in the block being gathered, 0 to N/2-1
  int mKernelLength = 0;  // N/2+1 taps
  int mTransformSize = 0; // N
  int mBlockLength = 0;   // N/2 samples per block
  int mBinCount = 0;      // N/2+1 bins in the spectral product
  int mWindowSpan = 0;    // N/2, the denominator of the window position
  int mKernelCentre = 0;  // N/4, the tap where the sinc peaks
  float mRate = 0.0f;     // sample rate of the last set-up, Hz
  audiofft::AudioFFT mFFT;
};
