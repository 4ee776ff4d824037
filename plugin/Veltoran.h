#pragma once

#include <atomic>

#include "IPlug_include_in_plug_hdr.h"
#include "SignalPath.h"
#include "VeltoranParams.h"

// The plug-in: a linear-phase crossover splits the signal, each band is read ahead of its
// delay ring by its own advance, and the bands are trimmed, soloed, decoded and mixed.
//
// Threads. Host edits, restores and automation store parameter values only, on whichever
// thread brings them. Everything derived from the values (gains, solos and their release,
// band delays, mode, split, bypass, the crossover's frequency) has one writer, the audio
// thread, which derives it at the start of every block from the values in force then: a
// change takes effect at the next block, whoever made it, and no update can be lost between
// two threads. What the editor shows is derived from the values on the user-interface thread,
// so it never waits for a block. The set-up hooks (OnReset, OnActivate) run on the host's
// set-up thread, OnProcessingStopped there or on the audio thread, never alongside ProcessBlock.
class Veltoran final : public iplug::IPlugFormatBase
{
public:
  explicit Veltoran(const iplug::InstanceInfo& info);
  ~Veltoran() override;

  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  void OnReset() override;
  void OnActivate(bool active) override;
  void OnProcessingStopped() override;

  // The editor side (editor/EditorHandlers.cpp), user-interface thread only. OnParamChangeUI
  // keeps the open editor's readouts, visible advance sliders and split-band controls in step
  // with the parameter values; OnIdle ties the Mode control to the channel configuration.
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  void OnIdle() override;

private:
  // The parameters of one band.
  struct BandParams
  {
    int range;
    int ahead15;
    int ahead50;
    int trim;
    int polarity;
  };
  static constexpr BandParams kLowBand{kLowsRange, kAheadLow15, kAheadLow50, kLowTrim, kPolL};
  static constexpr BandParams kHighBand{kHighsRange, kAheadHigh15, kAheadHigh50, kHighTrim,
                                        kPolH};

  // The editor's two hooks, installed by the constructor (editor/EditorHooks.cpp): a new
  // graphics context at every opening of the editor, and its layout.
  iplug::igraphics::IGraphics* MakeEditorGraphics();
  void LayoutEditor(iplug::igraphics::IGraphics* pGraphics);

  void InitParameters();
  void MakePresets();
  void SetUpSignalPath();

  double Value(int paramIdx) const { return GetParam(paramIdx)->Value(); }
  // The band's live advance in ms, as its range selects it; any thread.
  float LiveAdvanceMs(const BandParams& band) const;

  // The audio thread's derivation at the start of a block.
  SignalPath::Settings DeriveSettings(bool stereo);
  void DeriveSolos(bool split);
  SignalPath::BandSettings DeriveBand(const BandParams& band, bool otherSoloed) const;
  void ReleaseSolo(int soloParamIdx);

  // The crossover's window value, also the minimum of Freq.
  static constexpr float kFreqMin = 60.f;

  // The second output channel was connected at the latest block. Written by ProcessBlock,
  // read by the editor's idle handler.
  std::atomic<bool> mStereoIn{true};

  // The solos in force at the latest block, audio thread only: when both are on, the one that
  // has just come on stays and the other is released.
  bool mSoloLowOn = false;
  bool mSoloHighOn = false;

  // Sized and cleared by the set-up, run by ProcessBlock; the two never overlap.
  SignalPath mSignalPath;

  // The editor has been laid out completely at least once; until then OnParamChangeUI does
  // nothing. Set by LayoutEditor, never cleared. User-interface thread only.
  bool mLayoutDone = false;
};
