#include "SignalPath.h"

#include <algorithm>

// A run of frames of one host block, each value a pair of signals: the first and the second
// of the channel mode (left and right at the input and the output). On the stack of the
// audio thread, small enough for any host's.
struct SignalPath::Run
{
  static constexpr int kMaxFrames = 128;

  struct Pair
  {
    alignas(32) float first[kMaxFrames];
    alignas(32) float second[kMaxFrames];
  };

  int start = 0; // the run's first frame in its host block
  int frames = 0;
  Pair in;       // the input in single precision
  Pair dry;      // the input as it leaves the dry delay
  Pair matrix;   // the two components of the channel mode
  Pair low;      // the low band entering its ring
  Pair high;     // the latency-delayed matrix pair, then the high band entering its ring
  Pair lowOut;   // the low band leaving its ring
  Pair highOut;  // the high band leaving its ring
  Pair out;      // the bands recombined, then decoded, then mixed
};

void SignalPath::Prepare(double hostRate, float frequency, float windowValue)
{
  float rate = static_cast<float>(hostRate);
  if (rate > 192000.0f)
    rate = 192000.0f;
  if (!(rate >= 44100.0f)) // also catches a rate that is not a number
    rate = 44100.0f;
  mSampleRate = rate;
  mWindowValue = windowValue;
  mRingLength = static_cast<int>(0.05f * rate) + 1;
  const int fftSize = rate > 96000.0f ? 16384 : rate > 48000.0f ? 8192 : 4096;

  mCrossover.SetUpFilter(fftSize, frequency, windowValue, rate);
  mLatencyDelay.SetUpDelay(mCrossover.GetLatency());
  mDryDelay.SetUpDelay(GetLatency());
  mLow.SetLength(mRingLength);
  mHigh.SetLength(mRingLength);
}

void SignalPath::Clear()
{
  mCrossover.ClearAudioBuffers();
  mLatencyDelay.ClearAudioBuffers();
  mDryDelay.ClearAudioBuffers();
  mLow.Clear();
  mHigh.Clear();
}

void SignalPath::Process(const double* const* inputs, double* const* outputs, int nFrames,
                         const Settings& blockSettings)
{
  // A mono block has no components to tell apart.
  Settings settings = blockSettings;
  const bool stereo = settings.stereo;
  if (!stereo)
    settings.mode = Mode::kNormal;
  if (stereo && !mWasStereo)
    mCrossover.CopyFirstChannelToSecond();
  mWasStereo = stereo;
  mCrossover.RequestFilterFreq(settings.frequency, mWindowValue);
  mLow.BeginBlock(settings.low.delay, nFrames);
  mHigh.BeginBlock(settings.high.delay, nFrames);

  Run run;
  for (run.start = 0; run.start < nFrames; run.start += run.frames)
  {
    run.frames = std::min(nFrames - run.start, Run::kMaxFrames);

    // A mono block runs as a stereo one whose two channels are the same.
    const double* in0 = inputs[0] + run.start;
    const double* in1 = (stereo ? inputs[1] : inputs[0]) + run.start;
    for (int i = 0; i < run.frames; ++i)
    {
      run.in.first[i] = static_cast<float>(in0[i]);
      run.in.second[i] = static_cast<float>(in1[i]);
    }
    mDryDelay.Process2(run.in.first, run.in.second, run.dry.first, run.dry.second, run.frames);

    Matrix(run, settings.mode);
    Split(run, settings);
    Rings(run, settings);
    Recombine(run, settings);
    Decode(run, settings.mode);
    Mix(run, settings);

    double* out0 = outputs[0] + run.start;
    for (int i = 0; i < run.frames; ++i)
      out0[i] = run.out.first[i];
    if (stereo)
    {
      double* out1 = outputs[1] + run.start;
      for (int i = 0; i < run.frames; ++i)
        out1[i] = run.out.second[i];
    }
  }
}

// The channel mode's two components: in modes other than Normal the first is processed and
// the second passed through whole.
void SignalPath::Matrix(Run& run, Mode mode) const
{
  const float* left = run.in.first;
  const float* right = run.in.second;
  float* first = run.matrix.first;
  float* second = run.matrix.second;
  const int n = run.frames;
  switch (mode)
  {
    case Mode::kMid:
      for (int i = 0; i < n; ++i)
      {
        first[i] = (left[i] + right[i]) * 0.5f;
        second[i] = (left[i] - right[i]) * 0.5f;
      }
      break;
    case Mode::kSide:
      for (int i = 0; i < n; ++i)
      {
        first[i] = (left[i] - right[i]) * 0.5f;
        second[i] = (left[i] + right[i]) * 0.5f;
      }
      break;
    case Mode::kRight:
      std::copy_n(right, n, first);
      std::copy_n(left, n, second);
      break;
    case Mode::kNormal:
    case Mode::kLeft:
      std::copy_n(left, n, first);
      std::copy_n(right, n, second);
      break;
  }
}

// The bands entering the rings: high = latency-delayed signal - low, so that low + high is
// the delayed signal. The crossover runs in every mode, split or not, so that its history is
// the recent input whenever it is switched in.
void SignalPath::Split(Run& run, const Settings& settings)
{
  const int n = run.frames;
  if (settings.stereo)
    mCrossover.Process2(run.matrix.first, run.matrix.second, run.low.first, run.low.second, n);
  else
    mCrossover.Process1(run.matrix.first, run.low.first, n);
  mLatencyDelay.Process2(run.matrix.first, run.matrix.second, run.high.first, run.high.second,
                         n);

  float* low0 = run.low.first;
  float* low1 = run.low.second;
  float* high0 = run.high.first;
  float* high1 = run.high.second;
  if (!settings.split)
  {
    // Wideband: the delayed signal travels in the low ring.
    std::copy_n(high0, n, low0);
    std::copy_n(settings.stereo ? high1 : high0, n, low1);
    std::fill_n(high0, n, 0.0f);
    std::fill_n(high1, n, 0.0f);
    return;
  }
  for (int i = 0; i < n; ++i)
    high0[i] -= low0[i];
  if (!settings.stereo)
  {
    std::copy_n(low0, n, low1);
    std::copy_n(high0, n, high1);
  }
  else if (settings.mode == Mode::kNormal)
  {
    for (int i = 0; i < n; ++i)
      high1[i] -= low1[i];
  }
  else
  {
    // The passed component travels whole in the low ring's second slot.
    std::copy_n(high1, n, low1);
    std::fill_n(high1, n, 0.0f);
  }
}

// Each band is read its own delay ahead of its ring's full length; the passed component
// always takes the full length.
void SignalPath::Rings(Run& run, const Settings& settings)
{
  const bool passSecond = settings.stereo && settings.mode != Mode::kNormal;
  mLow.Process(run.low.first, run.low.second, run.lowOut.first, run.lowOut.second, run.start,
               run.frames, passSecond);
  mHigh.Process(run.high.first, run.high.second, run.highOut.first, run.highOut.second,
                run.start, run.frames, passSecond);
}

// The bands with their gains; the passed component takes no band gain.
void SignalPath::Recombine(Run& run, const Settings& settings) const
{
  const float lowGain = settings.low.gain;
  const float highGain = settings.high.gain;
  const int n = run.frames;
  for (int i = 0; i < n; ++i)
    run.out.first[i] = run.lowOut.first[i] * lowGain + run.highOut.first[i] * highGain;
  if (settings.mode == Mode::kNormal)
  {
    for (int i = 0; i < n; ++i)
      run.out.second[i] = run.lowOut.second[i] * lowGain + run.highOut.second[i] * highGain;
  }
  else
  {
    std::copy_n(run.lowOut.second, n, run.out.second);
  }
}

// Back to left and right.
void SignalPath::Decode(Run& run, Mode mode) const
{
  float* first = run.out.first;
  float* second = run.out.second;
  const int n = run.frames;
  switch (mode)
  {
    case Mode::kMid:
      for (int i = 0; i < n; ++i)
      {
        const float a = first[i];
        const float b = second[i];
        first[i] = a + b;
        second[i] = a - b;
      }
      break;
    case Mode::kSide:
      for (int i = 0; i < n; ++i)
      {
        const float a = first[i];
        const float b = second[i];
        first[i] = a + b;
        second[i] = b - a;
      }
      break;
    case Mode::kRight:
      std::swap_ranges(first, first + n, second);
      break;
    case Mode::kNormal:
    case Mode::kLeft:
      break;
  }
}

// Wet and dry with the I/O trim, or in bypass the input delayed by the whole latency.
void SignalPath::Mix(Run& run, const Settings& settings) const
{
  const int n = run.frames;
  if (settings.bypass)
  {
    std::copy_n(run.dry.first, n, run.out.first);
    std::copy_n(run.dry.second, n, run.out.second);
    return;
  }
  const float dryGain = settings.dryGain;
  const float wetGain = settings.wetGain;
  const float trim = settings.ioTrimGain;
  for (int i = 0; i < n; ++i)
  {
    run.out.first[i] = (run.dry.first[i] * dryGain + run.out.first[i] * wetGain) * trim;
    run.out.second[i] = (run.dry.second[i] * dryGain + run.out.second[i] * wetGain) * trim;
  }
}
