#pragma once

#include "BandRing.h"
#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"

/// The plug-in's whole signal path: the channel-mode matrix, the crossover with its latency
/// delay, the two band rings with their gliding advances, recombination with the band gains,
/// decoding back to left and right, and the wet/dry mix with the I/O trim (or bypass). Every
/// path through it is delayed by GetLatency() frames; a band's delay brings it that many
/// frames earlier.
///   SignalPath path;
///   path.Prepare(48000.0, 1000.0f, 60.0f);            // set-up thread: sizes and clears
///   path.Process(inputs, outputs, nFrames, settings); // audio thread, once per host block
///
/// Prepare allocates and designs the crossover; Clear and Process do neither. The crossover
/// is fed in every mode, so a switch of split band or mode continues from the audio of the
/// last latency and never from older audio. One thread at a time: the owner keeps Prepare and
/// Clear from running alongside Process.
class SignalPath
{
public:
  /// Which component of a stereo signal is processed; the second is passed through whole.
  enum class Mode
  {
    kNormal,
    kMid,
    kSide,
    kLeft,
    kRight
  };

  struct BandSettings
  {
    int delay = 0;     // frames the band leaves ahead of the rest, below the ring's length
    float gain = 1.0f; // linear, negative for an inverted band, 0 for a muted one
  };

  /// What a block applies from its first frame to its last.
  struct Settings
  {
    bool stereo = true; // otherwise only channel 0 is read and written
    Mode mode = Mode::kNormal;
    bool split = false;
    bool bypass = false;
    float frequency = 1000.0f; // of the crossover, Hz
    BandSettings low;
    BandSettings high;
    float dryGain = 0.0f;
    float wetGain = 1.0f;
    float ioTrimGain = 1.0f;
  };

  /// Sizes everything for the host's rate, taken as 44.1 kHz below that and 192 kHz above,
  /// designs the crossover for the frequency and starts from silence. The band delays in
  /// force stay.
  void Prepare(double hostRate, float frequency, float windowValue);
  /// Drops all audio history: the next GetLatency() frames carry nothing of earlier input.
  void Clear();

  /// The rate the path is sized for, Hz.
  float GetSampleRate() const { return mSampleRate; }
  /// The delay of every path through, in frames: the crossover's plus one ring.
  int GetLatency() const { return mCrossover.GetLatency() + mRingLength; }

  /// One host block: channel 0 (and 1 when stereo) of inputs into the same channels of
  /// outputs, which may be the input buffers. A new band delay glides in across the block;
  /// a mono block is processed in Normal mode whatever the settings say.
  void Process(const double* const* inputs, double* const* outputs, int nFrames,
               const Settings& blockSettings);

private:
  struct Run;

  // The steps of one run of frames, in order.
  void Matrix(Run& run, Mode mode) const;
  void Split(Run& run, const Settings& settings);
  void Rings(Run& run, const Settings& settings);
  void Recombine(Run& run, const Settings& settings) const;
  void Decode(Run& run, Mode mode) const;
  void Mix(Run& run, const Settings& settings) const;

  float mSampleRate = 44100.0f;
  float mWindowValue = 60.0f; // of the crossover's window
  int mRingLength = 1;        // frames of each band ring: 50 ms at the rate, plus one
  FFTFIRFilter mCrossover;
  // Delays the crossover's input by its latency, so that high = delayed input - low.
  FIRDelayComp2 mLatencyDelay;
  // Delays the input by the whole latency, for the wet/dry blend and for bypass.
  FIRDelayComp2 mDryDelay;
  BandRing mLow;
  BandRing mHigh;
  // The previous block was stereo: when a mono stream turns stereo, the crossover's second
  // channel takes up the first channel's history, as the other delays already have.
  bool mWasStereo = true;
};
