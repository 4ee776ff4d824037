#pragma once

// Parameter indices. Hosts store automation and state by these numbers: never reorder.
enum EParams
{
  kFreq = 0,
  kAheadLow15,
  kAheadHigh15,
  kAheadLow50,
  kAheadHigh50,
  kMode,
  kBypass,
  kSplitBand,
  kLowTrim,
  kHighTrim,
  kLowsRange,
  kHighsRange,
  kDry,
  kWet,
  kPolL,
  kPolH,
  kSoloL,
  kSoloH,
  kIOTrim,
  kNumParams
};

// Values of the Mode parameter: which component of a stereo signal is processed.
enum EChannelMode
{
  kModeNormal = 0,
  kModeMid,
  kModeSide,
  kModeLeft,
  kModeRight
};
