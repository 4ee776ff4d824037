#pragma once

#include <atomic>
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
// block), on the user-interface thread (editor edits) and on the thread that restores state,
// possibly two of them at once and while a block runs. No lock is taken: every member that
// more than one thread touches is an atomic, relaxed where order does not matter, so a block
// may see one change before another but never a torn value. A frequency change is a request
// that the audio thread consumes with an exchange right before the transform that uses it.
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

  // The editor side (editor/EditorHandlers.cpp), user-interface thread only. OnParamChangeUI
  // keeps the open editor's readouts, visible advance sliders and split-band controls in step
  // with the derived members; OnIdle ties the Mode control to the channel configuration.
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  void OnIdle() override;

private:
  // The editor's two hooks, installed by the constructor (editor/EditorHooks.cpp): a new
  // graphics context at every opening of the editor, and its layout.
  iplug::igraphics::IGraphics* MakeEditorGraphics();
  void LayoutEditor(iplug::igraphics::IGraphics* pGraphics);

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

  // What the frame loop applies, as OnParamChange last derived it.
  struct FrameSettings
  {
    int mode;
    bool split;
    bool bypass;
    float lowGain;
    float highGain;
    float dryGain;
    float wetGain;
    float ioTrimGain;
  };
  FrameSettings ReadFrameSettings(bool stereo) const;

  // The steps of one frame of ProcessBlock, in order.
  void Matrix(int mode);
  void Split(bool stereo, const FrameSettings& settings);
  void Rings(bool stereo, int mode);
  void Recombine(const FrameSettings& settings);
  void Decode(int mode);
  void Mix(const FrameSettings& settings);
  // Redesigns the crossover for the latest Freq when a change is pending.
  void DesignRequestedFreq();

  // Per-frame working pairs: written afresh by ProcessBlock in every frame before they are
  // read; nothing outside ProcessBlock reads them.
  float mDryFrame[2] = {};
  float mLowOutFrame[2] = {};
  float mHighOutFrame[2] = {};

  // Host rate clamped to 44100..192000 Hz; written by the set-up, read by OnParamChange.
  std::atomic<float> mSampleRate{44100.f};

  // More per-frame working pairs of ProcessBlock, in the order the loop fills them.
  float mInFrame[2] = {};
  float mOutFrame[2] = {};
  float mMatrixFrame[2] = {};
  float mSumFrame[2] = {};
  float mLowFrame[2] = {};
  float mHighFrame[2] = {};

  // Crossover frequency; stored by OnParamChange before it raises mFreqChanged.
  std::atomic<float> mFreq{1000.f};
  // Minimum of Freq, also the crossover's window value.
  const float mFreqMin = 60.f;
  // Live advances in ms (zero or negative); written by OnParamChange, read by the editor.
  std::atomic<float> mAheadLowMs{0.f};
  std::atomic<float> mAheadHighMs{0.f};
  // Band trims in dB, kept for recomputing the band gains.
  std::atomic<float> mLowTrimDb{0.f};
  std::atomic<float> mHighTrimDb{0.f};
  // Linear band gains, negative when the band's polarity is inverted, 0 while the other band
  // is soloed. Written by OnParamChange, read by the frame loop (FrameSettings).
  std::atomic<float> mLowGain{1.f};
  std::atomic<float> mHighGain{1.f};

  // The second output channel was connected at the latest block. Written by ProcessBlock,
  // read by the editor's idle handler.
  std::atomic<bool> mStereoIn{true};
  // Flags written by OnParamChange and read by the frame loop (mSplitBand also by the
  // editor).
  std::atomic<bool> mBypass{false};
  std::atomic<bool> mSplitBand{false};
  // A crossover redesign is pending: raised by OnParamChange, consumed by the set-up or by
  // ProcessBlock right before the transform that uses the new kernel.
  std::atomic<bool> mFreqChanged{true};

  // Raised by every OnParamChange after its stores. The frame loop reads it once per frame and
  // reads its FrameSettings again when it has moved: a change takes effect from the next
  // frame, for one atomic load per frame instead of eight.
  std::atomic<unsigned> mSettingsEdits{0};

  // The Mode parameter, an EChannelMode value; only OnParamChange writes it, the frame loop
  // reads it (FrameSettings).
  std::atomic<int> mMode{kModeNormal};
  // 0: the 15 ms advance parameter is live, otherwise the 50 ms one. Read by the editor.
  std::atomic<int> mLowsRange{1};
  std::atomic<int> mHighsRange{1};

  // Sizes from the set-up.
  int mRingLength = 0;
  int mCrossoverLatency = 0;

  // Band ring positions, audio thread (zeroed by the set-up).
  int mRingWritePos = 0;
  int mLowReadPos[2] = {};
  int mHighReadPos[2] = {};

  // Band delays in force (whole samples), glided by ProcessBlock towards the targets that
  // OnParamChange and the set-up derive; ProcessBlock reads the targets once per block.
  int mLowDelay = 0;
  int mHighDelay = 0;
  std::atomic<int> mLowDelayTarget{0};
  std::atomic<int> mHighDelayTarget{0};

  // Mix levels in dB and as linear gains. Written by OnParamChange, the gains read by the frame
  // loop (FrameSettings).
  std::atomic<float> mIOTrimDb{0.f};
  std::atomic<float> mIOTrimGain{1.f};
  std::atomic<float> mWetGain{1.f};
  std::atomic<float> mWetDb{0.f};
  std::atomic<float> mDryGain{0.f};
  std::atomic<float> mDryDb{-60.f};

  // Read only by OnParamChange to recompute the band gains; atomic because OnParamChange may
  // run on two threads at once.
  std::atomic<bool> mSoloL{false};
  std::atomic<bool> mSoloH{false};
  std::atomic<bool> mPolL{false};
  std::atomic<bool> mPolH{false};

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

  // The editor has been laid out completely at least once; until then OnParamChangeUI does
  // nothing. Set by LayoutEditor, never cleared. User-interface thread only.
  bool mLayoutDone = false;
};
