#pragma once

#include <memory>

#include "FFTFIRFilter.h"
#include "FIRDelayComp2.h"
#include "IPlug_include_in_plug_hdr.h"
#include "VeltoranParams.h"

// Frames of each band delay ring: 50 ms at the highest sample rate (192 kHz), plus one.
constexpr int kMaxRingLength = 9601;

// The plug-in: a linear-phase crossover splits the signal, each band is read ahead of its
// delay ring by its own advance, and the bands are trimmed, soloed, decoded and mixed.
//
// Threads. The set-up hooks (OnReset, OnActivate) run on the host's set-up thread and never
// alongside ProcessBlock. OnParamChange runs on the audio thread (automation before a
// block), on the user-interface thread (editor edits) and on the thread that restores state.
// No lock is taken: every derived member is one aligned float, int or byte written with a
// plain store, so a block may see one change before another, never a torn value.
class Veltoran final : public iplug::IPlugFormatBase
{
public:
  explicit Veltoran(const iplug::InstanceInfo& info);
  ~Veltoran() override;

  using iplug::IPlugFormatBase::OnParamChange;
  void OnParamChange(int paramIdx) override;
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  void OnReset() override;
  void OnActivate(bool active) override;

private:
  void InitParameters();
  void MakePresets();
  void SetUpSignalPath();

  void UpdateLowAdvance();
  void UpdateHighAdvance();
  void UpdateLowGain();
  void UpdateHighGain();
  void SetSoloLow(bool on);
  void SetSoloHigh(bool on);
  void ReleaseSolo(int soloParamIdx);

  // Per-frame working pairs: written afresh by ProcessBlock in every frame before they are
  // read; nothing outside ProcessBlock reads them.
  float mDryFrame[2] = {};
  float mLowOutFrame[2] = {};
  float mHighOutFrame[2] = {};

  // Host rate clamped to 44100..192000 Hz; written by the set-up, read by OnParamChange.
  float mSampleRate = 44100.f;

  // More per-frame working pairs of ProcessBlock, in the order the loop fills them.
  float mInFrame[2] = {};
  float mOutFrame[2] = {};
  float mMatrixFrame[2] = {};
  float mSumFrame[2] = {};
  float mLowFrame[2] = {};
  float mHighFrame[2] = {};

  // Written by OnParamChange; mFreq is read by ProcessBlock at block end after it has seen
  // mFreqChanged, which OnParamChange sets after storing mFreq.
  float mFreq = 1000.f;
  // Minimum of Freq, also the crossover's window value.
  float mFreqMin = 60.f;
  // Live advances in ms (zero or negative); written by OnParamChange, read by the editor.
  float mAheadLowMs = 0.f;
  float mAheadHighMs = 0.f;
  float mLowTrimDb = 0.f;
  float mHighTrimDb = 0.f;
  // Linear band gains, negative when the band's polarity is inverted, 0 while the other band
  // is soloed. Written by OnParamChange, read by ProcessBlock every frame.
  float mLowGain = 1.f;
  float mHighGain = 1.f;

  // The second output channel was connected at the latest block. Written by ProcessBlock,
  // read by the editor's idle handler.
  unsigned char mStereoIn = 1;
  // Flags written by OnParamChange and read by ProcessBlock every frame (mSplitBand also by
  // the editor).
  unsigned char mBypass = 0;
  unsigned char mSplitBand = 0;
  // Set by OnParamChange when Freq changes, cleared by ProcessBlock after the redesign.
  unsigned char mFreqChanged = 1;

  // Channel mode, an EChannelMode value. Written by OnParamChange, and by ProcessBlock when
  // a mono block forces it to Normal.
  int mMode = kModeNormal;
  // 0: the 15 ms advance parameter is live, otherwise the 50 ms one. Read by the editor.
  int mLowsRange = 1;
  int mHighsRange = 1;

  // Sizes from the set-up.
  int mRingLength = 0;
  int mCrossoverLatency = 0;

  // Band ring positions, audio thread (zeroed by the set-up).
  int mRingWritePos = 0;
  int mLowReadPos[2] = {};
  int mHighReadPos[2] = {};

  // Band delays in force (whole samples), glided by ProcessBlock towards the targets that
  // OnParamChange derives; ProcessBlock reads the targets once per block.
  int mLowDelay = 0;
  int mHighDelay = 0;
  int mLowDelayTarget = 0;
  int mHighDelayTarget = 0;

  // Mix levels in dB and as linear gains. Written by OnParamChange, the gains read by
  // ProcessBlock every frame.
  float mIOTrimDb = 0.f;
  float mIOTrimGain = 1.f;
  float mWetGain = 1.f;
  float mWetDb = 0.f;
  float mDryGain = 0.f;
  float mDryDb = -60.f;

  // Read only by OnParamChange to recompute the band gains.
  unsigned char mSoloL = 0;
  unsigned char mSoloH = 0;
  unsigned char mPolL = 0;
  unsigned char mPolH = 0;

  // Channel cursors of the current block, audio thread.
  iplug::sample* mInPtr[2] = {};
  iplug::sample* mOutPtr[2] = {};

  // The signal path below is sized and cleared by the set-up and run (the crossover also
  // redesigned) by ProcessBlock; the two never overlap.
  std::unique_ptr<FFTFIRFilter> mCrossover;
  // Delays the crossover's input by its latency so that high = delayed input - low.
  std::unique_ptr<FIRDelayComp2> mLatencyDelay;
  // Chosen by the set-up from the rate.
  int mFFTSize = 0;
  // The matrix output delayed by the crossover's latency; a per-frame pair of ProcessBlock.
  float mInDelayedFrame[2] = {};
  // Delays the dry input by the whole latency, for the wet/dry blend and for bypass.
  std::unique_ptr<FIRDelayComp2> mDryDelay;

  // Band delay rings at full capacity, so that no set-up or block allocates for them.
  float mLowRing[kMaxRingLength][2] = {};
  float mHighRing[kMaxRingLength][2] = {};
};
