#pragma once

#include "AlignedAllocator.h"
#include "AudioFFT.h"

#include <vector>

/// Linear-phase FIR low-pass of the crossover: a windowed sinc at the split frequency,
/// normalised to unit gain at DC, applied by FFT block convolution with overlap-add. It
/// returns the low band GetLatency() (three quarters of the FFT size) samples late and is
/// one half (-6 dB) at the split frequency.
///   FFTFIRFilter crossover;
///   crossover.SetUpFilter(4096, 1000.0f, 60.0f, 48000.0f);
///   crossover.Process2(left, right, lowLeft, lowRight, nFrames);
///
/// Samples go through in spans: every N/2-th sample completes a block and runs the block's
/// transforms. A frequency asked for with RequestFilterFreq is taken when the current block
/// completes and designed a slice at a time over the first half of the next, so that no call
/// carries both a whole design and the transforms; it filters from that next block's end.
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

  /// Redesigns the kernel at once, at the rate and size of the last set-up; it acts from the
  /// next block end on, and the signal state is kept. A design in slices is dropped.
  void SetFilterFreq(float frequency, float windowValue);

  /// The kernel the owner wants, cheap enough for every host block. A frequency or window
  /// value that differs from the kernel's is taken when the current block completes, designed
  /// during the next block and in force from that block's end: a request made anywhere in one
  /// block filters from the end of the next, whatever the spans it came between. A request
  /// made before the first sample after a set-up or a clear is taken at once and filters from
  /// the end of the first block.
  void RequestFilterFreq(float frequency, float windowValue);

  /// Zeroes the signal state of both channels: the next fftSize/2 outputs are zero. The
  /// kernel and a design in slices are kept.
  void ClearAudioBuffers();

  /// Gives the second channel the first channel's signal state, as if it had been fed the
  /// same samples: for a mono stream that becomes a stereo one.
  void CopyFirstChannelToSecond();

  /// The window's I0 series, truncated after its ninth term.
  static float Bessel(float x);

  /// The delay of the low band in samples.
  int GetLatency() const { return (mTransformSize / 4) * 3; }

  /// n samples of the first channel. No output depends on an input of the same span's frame
  /// or a later one, so the output may be the input buffer itself.
  void Process1(const float* input, float* output, int n);

  /// n samples of each channel; the first channel comes out as Process1 would give it. Each
  /// output may be its own channel's input buffer.
  void Process2(const float* input1, const float* input2, float* output1, float* output2,
                int n);

private:
  // The outputs of n samples from the block position on (n reaches the block end at most),
  // after their inputs are stored: an output never depends on its own frame's input.
  static void GatherRun(const float* input, float* output, float* inBlock,
                        const float* outBlock, const float* overlap, int n);
  // The length of the next run of n samples: to the block's end at most. Takes a request
  // first when nothing has been gathered since a set-up or a clear.
  int BeginRun(int n);
  // Moves the position on by a run and the design in slices with it; completes the block
  // when the run reaches its end.
  void AdvanceRun(int run, int channels);
  // Starts the design of a requested kernel that differs from the one in use.
  void TakeRequest();
  // A full block: installs the kernel designed during it and transforms the block of each of
  // the channels.
  void CompleteBlock(int channels);

  // The design of the next kernel, in work units: one per tap, then one for the normalisation
  // and the kernel's transform.
  void BeginDesign(float frequency, float windowValue);
  void ContinueDesign(int units);
  void InstallDesign();
  int DesignUnits() const { return mKernelLength + 1; }
  int DesignUnitsDue() const;

  FloatVector mInBlock1;     // N: gathered samples, then N/2 zeros of padding that stay zero
  FloatVector mSpecRe1;      // N/2+1: block spectrum and its product with the kernel (scratch)
  FloatVector mSpecIm1;      // N/2+1
  FloatVector mInBlock2;     // N
  FloatVector mSpecRe2;      // N/2+1
  FloatVector mSpecIm2;      // N/2+1
  FloatVector mOutBlock1;    // N: latest block result; first half being output, second the next tail
  FloatVector mOverlap1;     // N/2: second half of the result before the latest
  FloatVector mOutBlock2;    // N
  FloatVector mOverlap2;     // N/2
  FloatVector mKernelRe;     // N/2+1: the spectrum of the kernel in use
  FloatVector mKernelIm;     // N/2+1
  FloatVector mNextKernel;   // N: taps 0 to N/2 of the kernel being designed, then zeros
  FloatVector mNextKernelRe; // N/2+1: its spectrum, once designed
  FloatVector mNextKernelIm; // N/2+1
  int mBlockPos = 0;         // next position in the block being gathered, 0 to N/2-1
  bool mStarting = true;     // nothing gathered since the last set-up or clear
  int mKernelLength = 0;     // N/2+1 taps
  int mTransformSize = 0;    // N
  int mBlockLength = 0;      // N/2 samples per block
  int mBinCount = 0;         // N/2+1 bins in the spectral product
  int mWindowSpan = 0;       // N/2, the denominator of the window position
  int mKernelCentre = 0;     // N/4, the tap where the sinc peaks
  float mRate = 0.0f;        // sample rate of the last set-up, Hz

  // What the kernel in use was designed for, what the owner asks for, and what the kernel
  // being designed is for.
  float mKernelFrequency = 0.0f;
  float mKernelWindow = 0.0f;
  float mRequestedFrequency = 0.0f;
  float mRequestedWindow = 0.0f;
  float mNextFrequency = 0.0f;
  float mNextWindow = 0.0f;
  // Work units done on the next kernel; kNoDesign while none is being designed.
  static constexpr int kNoDesign = -1;
  int mDesignDone = kNoDesign;
  // Of the design under way: the sinc's angular step, the window's beta and its I0, and the
  // sum of the taps so far (added in tap order, as the normalisation needs them).
  double mSincStep = 0.0;
  double mBeta = 0.0;
  float mBesselBeta = 1.0f;
  float mTapSum = 0.0f;

  audiofft::AudioFFT mFFT;
};
