#include "Veltoran.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

#include "VeltoranConfig.h"

using iplug::IParam;

namespace
{

static_assert(std::atomic<bool>::is_always_lock_free, "the audio thread must not lock");

// The Mode parameter's values name the signal path's modes in the same order.
static_assert(static_cast<int>(SignalPath::Mode::kRight) == kModeRight);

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

} // namespace

Veltoran::Veltoran(const iplug::InstanceInfo& info)
: iplug::IPlugFormatBase(info, MakeConfig())
{
  InitParameters();
  mMakeGraphicsFunc = [this]() { return MakeEditorGraphics(); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* pGraphics) { LayoutEditor(pGraphics); };
  MakePresets();
}

Veltoran::~Veltoran() = default;

void Veltoran::InitParameters()
{
  GetParam(kFreq)->InitDouble("Freq", 1000., kFreqMin, 8000., 1., "Hz", 0, "",
                              IParam::ShapeExp(), IParam::kUnitCustom);
  GetParam(kSplitBand)->InitEnum("SplitBand", 0, 2, "",
                                 IParam::kFlagMeta, "", "wideband", "split band");
  GetParam(kHighsRange)->InitEnum("HighsRange", 1, 2, "", 0, "", "15mS",
                                  "50mS");
  GetParam(kLowsRange)->InitEnum("LowsRange", 1, 2, "", 0, "", "15mS",
                                 "50mS");
  GetParam(kAheadLow15)->InitDouble("AheadLow15", 0., -15., 0., 0.1, "mS", 0, "",
                                    IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadHigh15)->InitDouble("AheadHigh15", 0., -15., 0., 0.1, "mS", 0, "",
                                     IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadLow50)->InitDouble("AheadLow50", 0., -50., 0., 0.1, "mS", 0, "",
                                    IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kAheadHigh50)->InitDouble("AheadHigh50", 0., -50., 0., 0.1, "mS", 0, "",
                                     IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kLowTrim)->InitDouble("LowTrim", 0., -3., 3., 0.1, "dB", 0, "",
                                 IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kHighTrim)->InitDouble("HighTrim", 0., -3., 3., 0.1, "dB", 0,
                                  "", IParam::ShapeLinear(), IParam::kUnitCustom);
  GetParam(kWet)->InitDouble("Wet", 0., -60., 0., 0.1, "dB", 0, "",
                             IParam::ShapePowCurve(0.5), IParam::kUnitCustom);
  GetParam(kDry)->InitDouble("Dry", -60., -60., 0., 0.1, "dB", 0, "",
                             IParam::ShapePowCurve(0.5), IParam::kUnitCustom);
  GetParam(kMode)->InitEnum("Mode", kModeNormal, 5, "", 0, "", "Normal", "Mid Only",
                            "Side only", "Left Only", "Right Only");
  GetParam(kBypass)->InitEnum("Bypass", 0, 2, "", 0, "", "Process",
                              "Bypassed");
  GetParam(kPolL)->InitEnum("Pol-L", 0, 2, "", 0, "", "Normal", "Inverted");
  GetParam(kPolH)->InitEnum("Pol-H", 0, 2, "", 0, "", "Normal", "Inverted");
  GetParam(kSoloL)->InitEnum("Solo-L", 0, 2, "", IParam::kFlagMeta, "",
                             "Normal", "Solo");
  GetParam(kSoloH)->InitEnum("Solo-H", 0, 2, "", IParam::kFlagMeta, "",
                             "Normal", "Solo");
  GetParam(kIOTrim)->InitDouble("IOTrim", 0., -6., 6., 0.1, "dB", 0, "",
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

// Processing was switched off: what played before must not come back when it is switched on.
void Veltoran::OnProcessingStopped()
{
  mSignalPath.Clear();
}

// Sizes the whole signal path for the host's rate and starts it from silence.
void Veltoran::SetUpSignalPath()
{
  mSignalPath.Prepare(GetSampleRate(), static_cast<float>(Value(kFreq)), kFreqMin);
  if (mSignalPath.GetLatency() != GetLatency())
    SetLatency(mSignalPath.GetLatency());
}

float Veltoran::LiveAdvanceMs(const BandParams& band) const
{
  return static_cast<float>(Value(Value(band.range) != 0. ? band.ahead50 : band.ahead15));
}

void Veltoran::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const ScopedFlushDenormals flushDenormals;
  const bool stereo = MaxNChannels(iplug::kOutput) >= 2 && IsChannelConnected(iplug::kOutput, 1);
  mStereoIn.store(stereo, std::memory_order_relaxed);
  mSignalPath.Process(inputs, outputs, nFrames, DeriveSettings(stereo));
}

// Everything the block applies, from the parameter values in force now.
SignalPath::Settings Veltoran::DeriveSettings(bool stereo)
{
  SignalPath::Settings settings;
  settings.stereo = stereo;
  settings.mode = static_cast<SignalPath::Mode>(static_cast<int>(Value(kMode)));
  settings.split = Value(kSplitBand) != 0.;
  settings.bypass = Value(kBypass) != 0.;
  settings.frequency = static_cast<float>(Value(kFreq));
  DeriveSolos(settings.split);
  settings.low = DeriveBand(kLowBand, mSoloHighOn);
  settings.high = DeriveBand(kHighBand, mSoloLowOn);
  settings.dryGain = MixGain(static_cast<float>(Value(kDry)));
  settings.wetGain = MixGain(static_cast<float>(Value(kWet)));
  settings.ioTrimGain = DbToGain(static_cast<float>(Value(kIOTrim)));
  return settings;
}

// A band's delay from its live advance at the rate in use, and its gain from trim and
// polarity; it stays muted while the other band is soloed, whatever its trim or polarity do.
SignalPath::BandSettings Veltoran::DeriveBand(const BandParams& band, bool otherSoloed) const
{
  SignalPath::BandSettings settings;
  settings.delay = AdvanceToDelay(LiveAdvanceMs(band), mSignalPath.GetSampleRate());
  const float gain = DbToGain(static_cast<float>(Value(band.trim)));
  settings.gain = otherSoloed ? 0.f : Value(band.polarity) != 0. ? -gain : gain;
  return settings;
}

// Solos only mean something between two bands, and only one band can be soloed: wideband
// releases both, and of two solos the one that has just come on stays (Solo-L when both
// have, as a restored state brings them). A solo that another thread sets again after its
// release comes on at the next block.
void Veltoran::DeriveSolos(bool split)
{
  bool low = Value(kSoloL) != 0.;
  bool high = Value(kSoloH) != 0.;
  if (!split)
  {
    if (high)
      ReleaseSolo(kSoloH);
    if (low)
      ReleaseSolo(kSoloL);
    low = high = false;
  }
  else if (low && high)
  {
    const bool keepHigh = mSoloLowOn && !mSoloHighOn;
    ReleaseSolo(keepHigh ? kSoloL : kSoloH);
    low = !keepHigh;
    high = keepHigh;
  }
  mSoloLowOn = low;
  mSoloHighOn = high;
}

// Switches a solo off through the framework, so that host and editor show it too.
void Veltoran::ReleaseSolo(int soloParamIdx)
{
  SendParameterValueFromUI(soloParamIdx, 0.);
  SendParameterValueFromDelegate(soloParamIdx, 0., true);
}
