#include "Veltoran.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

#include "VeltoranConfig.h"

using iplug::IParam;

namespace
{

// Shared members whose order does not matter between threads: a change may take effect
// mid-block, one member before another.
constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

// The audio thread must not lock, and an atomic that is not lock-free would.
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

iplug::Config MakeConfig()
{
  namespace cfg = veltoran::config;
  return iplug::Config(kNumParams, cfg::kNumPresets, cfg::kChannelIO, cfg::kPluginName,
                       cfg::kProductName, cfg::kMfrName, cfg::kVersion, cfg::kUniqueID,
                       cfg::kMfrID, 0, false, false, false, false, 0, true, cfg::kEditorWidth,
                       cfg::kEditorHeight, cfg::kEditorMinWidth, cfg::kEditorMaxWidth,
                       cfg::kEditorMinHeight, cfg::kEditorMaxHeight, false, cfg::kBundleID);
}

// Linear gain of a level in dB, in single precision throughout.
float DbToGain(float db)
{
  return std::pow(10.f, db / 20.f);
}

// Dry and Wet: their minimum of exactly -60 dB means silence.
float MixGain(float db)
{
  return db == -60.f ? 0.f : DbToGain(db);
}

// An advance in ms (zero or negative) as a band delay in whole samples at the given rate.
int AdvanceToDelay(float advanceMs, float sampleRate)
{
  return static_cast<int>(std::fabs(advanceMs) * 0.001f * sampleRate);
}

// Sets flush-to-zero and denormals-are-zero for one block and gives the host its own mode
// back on every exit.
class ScopedFlushDenormals
{
public:
  ScopedFlushDenormals()
  : mSaved(_mm_getcsr())
  {
    _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero);
  }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  static constexpr unsigned kFlushToZero = 1u << 15;
  static constexpr unsigned kDenormalsAreZero = 1u << 6;
  unsigned mSaved;
};

// How far a band delay moves per frame when it glides from start to target across a block.
float GlideStep(int start, int target, int nFrames)
{
  if (target == start || nFrames <= 1)
    return 0.f;
  return static_cast<float>(target - start) / static_cast<float>(nFrames - 1);
}

// The band delay of frame i. The last frame of a block takes the target exactly: the float
// step can land just below it (255 samples across 64 frames gives 254), which would leave the
// delay a sample short for the whole next block. This also moves one-frame blocks at once.
int GlideValue(int start, int target, float step, int i, int nFrames)
{
  if (i == nFrames - 1)
    return target;
  return start + static_cast<int>(step * static_cast<float>(i));
}

// (delay + writePos) mod ringLength for a write position inside the ring. A delay from an
// earlier, higher rate can exceed the ring; the division is kept off the common path.
int RingPosition(int delay, int writePos, int ringLength)
{
  if (delay >= ringLength)
    delay %= ringLength;
  const int pos = delay + writePos;
  return pos >= ringLength ? pos - ringLength : pos;
}

} // namespace

Veltoran::Veltoran(const iplug::InstanceInfo& info)
: iplug::IPlugFormatBase(info, MakeConfig())
{
  InitParameters();
  mMakeGraphicsFunc = [this]() { return MakeEditorGraphics(); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* pGraphics) { LayoutEditor(pGraphics); };
  mCrossover = std::make_unique<FFTFIRFilter>();
  mLatencyDelay = std::make_unique<FIRDelayComp2>();
  mDryDelay = std::make_unique<FIRDelayComp2>();
  MakePresets();
}

Veltoran::~Veltoran() = default;

void Veltoran::InitParameters()
{
  GetParam(kFreq)->InitDouble("Freq", mFreq.load(kRelaxed), mFreqMin, 8000., 1., "Hz", 0, "",
                              IParam::ShapeExp(), IParam::kUnitCustom);
  GetParam(kSplitBand)->InitEnum("SplitBand", mSplitBand.load(kRelaxed), 2, "",
                                 IParam::kFlagMeta, "", "wideband", "split band");
  GetParam(kHighsRange)->InitEnum("HighsRange", mHighsRange.load(kRelaxed), 2, "", 0, "", "15mS",
                                  "50mS");
  GetParam(kLowsRange)->InitEnum("LowsRange", mLowsRange.load(kRelaxed), 2, "", 0, "", "15mS",
                                 "50mS");
  const float aheadLow = mAheadLowMs.load(kRelaxed);
  const float aheadHigh = mAheadHighMs.load(kRelaxed);
  GetParam(kAheadLow15)->InitDouble("AheadLow15", aheadLow, -15., 0., 0.1, "mS", 0, "",
                                    IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadHigh15)->InitDouble("AheadHigh15", aheadHigh, -15., 0., 0.1, "mS", 0, "",
                                     IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadLow50)->InitDouble("AheadLow50", aheadLow, -50., 0., 0.1, "mS", 0, "",
                                    IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadHigh50)->InitDouble("AheadHigh50", aheadHigh, -50., 0., 0.1, "mS", 0, "",
                                     IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kLowTrim)->InitDouble("LowTrim", mLowTrimDb.load(kRelaxed), -3., 3., 0.1, "dB", 0, "",
                                 IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kHighTrim)->InitDouble("HighTrim", mHighTrimDb.load(kRelaxed), -3., 3., 0.1, "dB", 0,
                                  "", IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kWet)->InitDouble("Wet", mWetDb.load(kRelaxed), -60., 0., 0.1, "dB", 0, "",
                             IParam::ShapePowCurve(0.5), IParam::kUnitCustom);
  GetParam(kDry)->InitDouble("Dry", mDryDb.load(kRelaxed), -60., 0., 0.1, "dB", 0, "",
                             IParam::ShapePowCurve(0.5), IParam::kUnitCustom);
  GetParam(kMode)->InitEnum("Mode", mMode.load(kRelaxed), 5, "", 0, "", "Normal", "Mid Only",
                            "Side only", "Left Only", "Right Only");
  GetParam(kBypass)->InitEnum("Bypass", mBypass.load(kRelaxed), 2, "", 0, "", "Process",
                              "Bypassed");
  GetParam(kPolL)->InitEnum("Pol-L", mPolL.load(kRelaxed), 2, "", 0, "", "Normal", "Inverted");
  GetParam(kPolH)->InitEnum("Pol-H", mPolH.load(kRelaxed), 2, "", 0, "", "Normal", "Inverted");
  GetParam(kSoloL)->InitEnum("Solo-L", mSoloL.load(kRelaxed), 2, "", IParam::kFlagMeta, "",
                             "Normal", "Solo");
  GetParam(kSoloH)->InitEnum("Solo-H", mSoloH.load(kRelaxed), 2, "", IParam::kFlagMeta, "",
                             "Normal", "Solo");
  GetParam(kIOTrim)->InitDouble("IOTrim", mIOTrimDb.load(kRelaxed), -6., 6., 0.1, "dB", 0, "",
                                IParam::ShapeLinear(), IParam::kUnitCustom);
}

// Each pair is an index and its value: an int for the enumerated parameters (Mode, SplitBand,
// the ranges) and a double for the continuous ones, as the variadic reader expects.
void Veltoran::MakePresets()
{
  MakeDefaultPreset("Default", 1);
  MakePresetFromNamedParams("SimpleDoubler", 6, kMode, 0, kSplitBand, 0, kLowsRange, 1,
                            kAheadLow50, -20., kWet, -6., kDry, -1.);
  MakePresetFromNamedParams("StereoWidener", 7, kMode, 3, kSplitBand, 1, kFreq, 200.,
                            kLowsRange, 0, kAheadLow15, 0., kHighsRange, 0, kAheadHigh15, -6.);
  MakePresetFromNamedParams("GraceNote", 6, kMode, 0, kSplitBand, 0, kLowsRange, 1,
                            kAheadLow50, -40., kWet, -12., kDry, 0.);
  MakePresetFromNamedParams("Haas10L", 4, kMode, 3, kSplitBand, 0, kLowsRange, 0, kAheadLow15,
                            -10.);
  MakePresetFromNamedParams("Haas15R", 4, kMode, 4, kSplitBand, 0, kLowsRange, 0, kAheadLow15,
                            -15.);
  MakePresetFromNamedParams("HighDetail", 9, kMode, 0, kSplitBand, 1, kFreq, 1200., kLowsRange,
                            0, kAheadLow15, 0., kHighsRange, 0, kAheadHigh15, -2., kWet, -0.5,
                            kHighTrim, 1.);
  MakePresetFromNamedParams("Kickwoof", 9, kMode, 0, kSplitBand, 1, kFreq, 350., kLowsRange, 0,
                            kAheadLow15, -14., kHighsRange, 0, kAheadHigh15, 0., kWet, -0.5,
                            kLowTrim, 1.);
  MakePresetFromNamedParams("ManualFlange", 6, kMode, 0, kSplitBand, 0, kLowsRange, 0,
                            kAheadLow15, -3., kWet, -5., kDry, 0.);
  MakePresetFromNamedParams("CenterMFlange", 6, kMode, 1, kSplitBand, 0, kLowsRange, 0,
                            kAheadLow15, -3., kWet, -5., kDry, 0.);
  MakePresetFromNamedParams("HighMFlange", 8, kMode, 0, kSplitBand, 1, kFreq, 800., kLowsRange,
                            0, kAheadLow15, 0., kHighsRange, 0, kAheadHigh15, -3., kWet, -6.);
  MakePresetFromNamedParams("MidFwd", 4, kMode, 1, kSplitBand, 0, kLowsRange, 0, kAheadLow15,
                            -5.);
  MakePresetFromNamedParams("SideFwd", 4, kMode, 2, kSplitBand, 0, kLowsRange, 0, kAheadLow15,
                            -6.);
  MakePresetFromNamedParams("SideDetail", 9, kMode, 2, kSplitBand, 1, kFreq, 1200., kLowsRange,
                            0, kAheadLow15, 0., kHighsRange, 0, kAheadHigh15, -3., kWet, -0.5,
                            kHighTrim, 1.);
}

void Veltoran::OnReset()
{
  SetUpSignalPath();
}

void Veltoran::OnActivate(bool active)
{
  if (active)
    SetUpSignalPath();
}

// Sizes the whole signal path for the host's rate and starts it from silence.
void Veltoran::SetUpSignalPath()
{
  float rate = static_cast<float>(GetSampleRate());
  if (rate > 192000.f)
    rate = 192000.f;
  if (!(rate >= 44100.f)) // also catches a rate that is not a number
    rate = 44100.f;
  mSampleRate.store(rate, kRelaxed);

  mRingLength = static_cast<int>(0.05f * rate) + 1;
  mFFTSize = rate > 96000.f ? 16384 : rate > 48000.f ? 8192 : 4096;

  // The set-up designs the kernel for the frequency in force, which answers a pending request;
  // a change stored after the exchange raises a new one.
  mFreqChanged.exchange(false, std::memory_order_acquire);
  mCrossover->SetUpFilter(mFFTSize, mFreq.load(kRelaxed), mFreqMin, rate);
  const int crossoverLatency = mCrossover->GetLatency();
  mLatencyDelay->SetUpDelay(crossoverLatency);
  mCrossoverLatency = crossoverLatency;

  const int totalLatency = mCrossoverLatency + mRingLength;
  if (totalLatency != GetLatency())
    SetLatency(totalLatency);
  mDryDelay->SetUpDelay(totalLatency);

  mRingWritePos = 0;
  std::fill(std::begin(mLowReadPos), std::end(mLowReadPos), 0);
  std::fill(std::begin(mHighReadPos), std::end(mHighReadPos), 0);
  std::fill(&mLowRing[0][0], &mLowRing[0][0] + kMaxRingLength * 2, 0.f);
  std::fill(&mHighRing[0][0], &mHighRing[0][0] + kMaxRingLength * 2, 0.f);

  mCrossover->ClearAudioBuffers();
  mLatencyDelay->ClearAudioBuffers();

  // The advances are kept in ms; their sample counts belong to the rate just set up, or an
  // advance set before a rate change would play at the old rate's count until its next edit.
  mLowDelayTarget.store(AdvanceToDelay(mAheadLowMs.load(kRelaxed), rate), kRelaxed);
  mHighDelayTarget.store(AdvanceToDelay(mAheadHighMs.load(kRelaxed), rate), kRelaxed);
}

void Veltoran::OnParamChange(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= kNumParams)
    return;

  const double value = GetParam(paramIdx)->Value();
  const bool on = value != 0.;

  switch (paramIdx)
  {
    case kFreq:
      // Released after the store, so that whoever consumes the request reads this value or
      // a later one.
      mFreq.store(static_cast<float>(value), kRelaxed);
      mFreqChanged.store(true, std::memory_order_release);
      break;
    case kAheadLow15:
    case kAheadLow50:
      UpdateLowAdvance();
      break;
    case kAheadHigh15:
    case kAheadHigh50:
      UpdateHighAdvance();
      break;
    case kMode:
      mMode.store(static_cast<int>(value), kRelaxed);
      break;
    case kBypass:
      mBypass.store(on, kRelaxed);
      break;
    case kSplitBand:
      mSplitBand.store(on, kRelaxed);
      if (!on)
      {
        // Solos only mean something between two bands.
        if (GetParam(kSoloH)->Value() == 1.)
          ReleaseSolo(kSoloH);
        if (GetParam(kSoloL)->Value() == 1.)
          ReleaseSolo(kSoloL);
      }
      break;
    case kLowTrim:
      mLowTrimDb.store(static_cast<float>(value), kRelaxed);
      UpdateLowGain();
      break;
    case kHighTrim:
      mHighTrimDb.store(static_cast<float>(value), kRelaxed);
      UpdateHighGain();
      break;
    case kLowsRange:
      mLowsRange.store(static_cast<int>(value), kRelaxed);
      UpdateLowAdvance();
      break;
    case kHighsRange:
      mHighsRange.store(static_cast<int>(value), kRelaxed);
      UpdateHighAdvance();
      break;
    case kDry:
      mDryDb.store(static_cast<float>(value), kRelaxed);
      mDryGain.store(MixGain(static_cast<float>(value)), kRelaxed);
      break;
    case kWet:
      mWetDb.store(static_cast<float>(value), kRelaxed);
      mWetGain.store(MixGain(static_cast<float>(value)), kRelaxed);
      break;
    case kPolL:
      mPolL.store(on, kRelaxed);
      UpdateLowGain();
      break;
    case kPolH:
      mPolH.store(on, kRelaxed);
      UpdateHighGain();
      break;
    case kSoloL:
      SetSoloLow(on);
      break;
    case kSoloH:
      SetSoloHigh(on);
      break;
    case kIOTrim:
      mIOTrimDb.store(static_cast<float>(value), kRelaxed);
      mIOTrimGain.store(DbToGain(static_cast<float>(value)), kRelaxed);
      break;
    default:
      break;
  }
  // Released after the stores above: a frame that sees the new count reads their values.
  mSettingsEdits.fetch_add(1, std::memory_order_release);
}

void Veltoran::UpdateLowAdvance()
{
  const int live = mLowsRange.load(kRelaxed) != 0 ? kAheadLow50 : kAheadLow15;
  const float advanceMs = static_cast<float>(GetParam(live)->Value());
  mAheadLowMs.store(advanceMs, kRelaxed);
  mLowDelayTarget.store(AdvanceToDelay(advanceMs, mSampleRate.load(kRelaxed)), kRelaxed);
}

void Veltoran::UpdateHighAdvance()
{
  const int live = mHighsRange.load(kRelaxed) != 0 ? kAheadHigh50 : kAheadHigh15;
  const float advanceMs = static_cast<float>(GetParam(live)->Value());
  mAheadHighMs.store(advanceMs, kRelaxed);
  mHighDelayTarget.store(AdvanceToDelay(advanceMs, mSampleRate.load(kRelaxed)), kRelaxed);
}

// A band stays muted while the other band is soloed, whatever its trim or polarity does.
void Veltoran::UpdateLowGain()
{
  const float gain = DbToGain(mLowTrimDb.load(kRelaxed));
  const float signedGain = mPolL.load(kRelaxed) ? -gain : gain;
  mLowGain.store(mSoloH.load(kRelaxed) ? 0.f : signedGain, kRelaxed);
}

void Veltoran::UpdateHighGain()
{
  const float gain = DbToGain(mHighTrimDb.load(kRelaxed));
  const float signedGain = mPolH.load(kRelaxed) ? -gain : gain;
  mHighGain.store(mSoloL.load(kRelaxed) ? 0.f : signedGain, kRelaxed);
}

void Veltoran::SetSoloLow(bool on)
{
  mSoloL.store(on, kRelaxed);
  UpdateHighGain();
  if (on && GetParam(kSoloH)->Value() == 1.)
    ReleaseSolo(kSoloH);
}

void Veltoran::SetSoloHigh(bool on)
{
  mSoloH.store(on, kRelaxed);
  UpdateLowGain();
  if (on && GetParam(kSoloL)->Value() == 1.)
    ReleaseSolo(kSoloL);
}

// Switches a solo off through the framework, so that host and editor show it too; the nested
// OnParamChange has run when the first call returns.
void Veltoran::ReleaseSolo(int soloParamIdx)
{
  SendParameterValueFromUI(soloParamIdx, 0.);
  SendParameterValueFromDelegate(soloParamIdx, 0., true);
}

// A mono block is processed as Normal, whatever the Mode parameter says.
Veltoran::FrameSettings Veltoran::ReadFrameSettings(bool stereo) const
{
  return {stereo ? mMode.load(kRelaxed) : kModeNormal,
          mSplitBand.load(kRelaxed),
          mBypass.load(kRelaxed),
          mLowGain.load(kRelaxed),
          mHighGain.load(kRelaxed),
          mDryGain.load(kRelaxed),
          mWetGain.load(kRelaxed),
          mIOTrimGain.load(kRelaxed)};
}

// Channel-mode matrix: the first signal is processed; in modes other than Normal the second
// one is passed through whole.
inline void Veltoran::Matrix(int mode)
{
  const float left = mInFrame[0];
  const float right = mInFrame[1];
  switch (mode)
  {
    case kModeMid:
      mMatrixFrame[0] = (left + right) * 0.5f;
      mMatrixFrame[1] = (left - right) * 0.5f;
      break;
    case kModeSide:
      mMatrixFrame[0] = (left - right) * 0.5f;
      mMatrixFrame[1] = (left + right) * 0.5f;
      break;
    case kModeRight:
      mMatrixFrame[0] = right;
      mMatrixFrame[1] = left;
      break;
    default:
      mMatrixFrame[0] = left;
      mMatrixFrame[1] = right;
      break;
  }
}

// Split: high = latency-delayed signal - low, so that low + high is the delayed signal.
inline void Veltoran::Split(bool stereo, const FrameSettings& settings)
{
  const int mode = settings.mode;
  const bool split = settings.split;
  if (split)
  {
    if (mCrossover->NextCallCompletesBlock()) [[unlikely]]
      DesignRequestedFreq();
    if (stereo && mode == kModeNormal)
      mCrossover->Process2(mMatrixFrame[0], mMatrixFrame[1], mLowFrame[0], mLowFrame[1]);
    else
      mCrossover->Process1(mMatrixFrame[0], mLowFrame[0]);
  }
  mLatencyDelay->Process2(mMatrixFrame[0], mMatrixFrame[1], mInDelayedFrame[0],
                          mInDelayedFrame[1]);
  if (split)
  {
    mHighFrame[0] = mInDelayedFrame[0] - mLowFrame[0];
    if (!stereo)
    {
      mLowFrame[1] = mLowFrame[0];
      mHighFrame[1] = mHighFrame[0];
    }
    else if (mode == kModeNormal)
    {
      mHighFrame[1] = mInDelayedFrame[1] - mLowFrame[1];
    }
    else
    {
      mLowFrame[1] = mInDelayedFrame[1];
      mHighFrame[1] = 0.f;
    }
  }
  else
  {
    mLowFrame[0] = mInDelayedFrame[0];
    mLowFrame[1] = stereo ? mInDelayedFrame[1] : mInDelayedFrame[0];
    mHighFrame[0] = 0.f;
    mHighFrame[1] = 0.f;
  }
}

// The kernel is designed at most once per transform block, right before the transform that
// uses it, from the latest frequency: a change that lands after the exchange raises the
// request again for the next block.
void Veltoran::DesignRequestedFreq()
{
  if (mFreqChanged.exchange(false, std::memory_order_acquire))
    mCrossover->SetFilterFreq(mFreq.load(kRelaxed), mFreqMin);
}

// Band rings: each band leaves its ring (ring length - delay) frames after it entered.
inline void Veltoran::Rings(bool stereo, int mode)
{
  if (++mRingWritePos >= mRingLength)
    mRingWritePos = 0;
  mLowReadPos[0] = RingPosition(mLowDelay, mRingWritePos, mRingLength);
  mHighReadPos[0] = RingPosition(mHighDelay, mRingWritePos, mRingLength);
  if (stereo && mode != kModeNormal)
  {
    // The passed signal always takes the full ring, whatever the band delays.
    mLowReadPos[1] = mRingWritePos;
    mHighReadPos[1] = mRingWritePos;
  }
  else
  {
    mLowReadPos[1] = mLowReadPos[0];
    mHighReadPos[1] = mHighReadPos[0];
  }
  mLowOutFrame[0] = mLowRing[mLowReadPos[0]][0];
  mLowOutFrame[1] = mLowRing[mLowReadPos[1]][1];
  mLowRing[mRingWritePos][0] = mLowFrame[0];
  mLowRing[mRingWritePos][1] = mLowFrame[1];
  mHighOutFrame[0] = mHighRing[mHighReadPos[0]][0];
  mHighOutFrame[1] = mHighRing[mHighReadPos[1]][1];
  mHighRing[mRingWritePos][0] = mHighFrame[0];
  mHighRing[mRingWritePos][1] = mHighFrame[1];
}

// Recombine the bands with their gains; the passed signal takes no band gain.
inline void Veltoran::Recombine(const FrameSettings& settings)
{
  const float lowGain = settings.lowGain;
  const float highGain = settings.highGain;
  mSumFrame[0] = mLowOutFrame[0] * lowGain + mHighOutFrame[0] * highGain;
  if (settings.mode == kModeNormal)
    mSumFrame[1] = mLowOutFrame[1] * lowGain + mHighOutFrame[1] * highGain;
  else
    mSumFrame[1] = mLowOutFrame[1];
}

// Decode back to left and right.
inline void Veltoran::Decode(int mode)
{
  const float a = mSumFrame[0];
  const float b = mSumFrame[1];
  switch (mode)
  {
    case kModeMid:
      mOutFrame[0] = a + b;
      mOutFrame[1] = a - b;
      break;
    case kModeSide:
      mOutFrame[0] = a + b;
      mOutFrame[1] = b - a;
      break;
    case kModeRight:
      mOutFrame[0] = b;
      mOutFrame[1] = a;
      break;
    default:
      mOutFrame[0] = a;
      mOutFrame[1] = b;
      break;
  }
}

// Mix, or bypass with the input delayed by the whole latency.
inline void Veltoran::Mix(const FrameSettings& settings)
{
  if (settings.bypass)
  {
    mOutFrame[0] = mDryFrame[0];
    mOutFrame[1] = mDryFrame[1];
    return;
  }
  for (int k = 0; k < 2; ++k)
    mOutFrame[k] =
      (mDryFrame[k] * settings.dryGain + mOutFrame[k] * settings.wetGain) * settings.ioTrimGain;
}

void Veltoran::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const ScopedFlushDenormals flushDenormals;

  const bool stereo = MaxNChannels(iplug::kOutput) >= 2 && IsChannelConnected(iplug::kOutput, 1);
  mStereoIn.store(stereo, kRelaxed);
  if (stereo)
  {
    mInPtr[0] = inputs[0];
    mInPtr[1] = inputs[1];
    mOutPtr[0] = outputs[0];
    mOutPtr[1] = outputs[1];
  }
  else
  {
    mInPtr[0] = mInPtr[1] = inputs[0];
    mOutPtr[0] = mOutPtr[1] = outputs[0];
  }

  // Targets are read once: a change during the block glides from the next block on.
  const int lowStart = mLowDelay;
  const int lowTarget = mLowDelayTarget.load(kRelaxed);
  const float lowStep = GlideStep(lowStart, lowTarget, nFrames);
  const int highStart = mHighDelay;
  const int highTarget = mHighDelayTarget.load(kRelaxed);
  const float highStep = GlideStep(highStart, highTarget, nFrames);

  // The cursors live in locals during the loop: as members they would be reloaded after every
  // store into a ring or a delay line.
  iplug::sample* inPtr[2] = {mInPtr[0], mInPtr[1]};
  iplug::sample* outPtr[2] = {mOutPtr[0], mOutPtr[1]};
  unsigned seenEdits = mSettingsEdits.load(std::memory_order_acquire);
  FrameSettings settings = ReadFrameSettings(stereo);
  for (int i = 0; i < nFrames; ++i)
  {
    // A change made on another thread while the block runs takes effect from this frame.
    const unsigned edits = mSettingsEdits.load(std::memory_order_acquire);
    if (edits != seenEdits) [[unlikely]]
    {
      seenEdits = edits;
      settings = ReadFrameSettings(stereo);
    }

    // Input and dry path.
    mInFrame[0] = static_cast<float>(*inPtr[0]);
    mInFrame[1] = static_cast<float>(*inPtr[1]);
    mDryDelay->Process2(mInFrame[0], mInFrame[1], mDryFrame[0], mDryFrame[1]);

    Matrix(settings.mode);
    Split(stereo, settings);
    // The band delays glide towards their targets across the block.
    if (lowStart != lowTarget)
      mLowDelay = GlideValue(lowStart, lowTarget, lowStep, i, nFrames);
    if (highStart != highTarget)
      mHighDelay = GlideValue(highStart, highTarget, highStep, i, nFrames);
    Rings(stereo, settings.mode);
    Recombine(settings);
    Decode(settings.mode);
    Mix(settings);

    *outPtr[0] = mOutFrame[0];
    *outPtr[1] = mOutFrame[1];
    ++inPtr[0];
    ++inPtr[1];
    ++outPtr[0];
    ++outPtr[1];
  }
  std::copy(std::begin(inPtr), std::end(inPtr), mInPtr);
  std::copy(std::begin(outPtr), std::end(outPtr), mOutPtr);
}
