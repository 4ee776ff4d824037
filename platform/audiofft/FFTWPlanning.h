#pragma once

#include <fftw3.h>

namespace audiofft
{

// How the engine asks FFTW for its plans; the build's wisdom generator plans with exactly the
// same flags, sizes and buffer kind, so that the wisdom it records matches these requests.
//
// Measured plans run 25 to 40 % faster than estimated ones at the crossover's sizes. Leaving
// out the planner's indirect, slow and vector-recursive candidates halves the measuring
// without losing the plans that win.
constexpr unsigned kPlanFlags = FFTW_MEASURE | FFTW_NO_INDIRECT_OP | FFTW_NO_SLOW |
                                FFTW_NO_FIXED_RADIX_LARGE_N | FFTW_NO_RANK_SPLITS |
                                FFTW_NO_VRANK_SPLITS | FFTW_NO_VRECURSE;

// The transform sizes the crossover uses: its first set-up, then one per sample-rate range.
constexpr int kWisdomSizes[] = {1024, 4096, 8192, 16384};

// FFTW's wisdom for kPlanFlags at kWisdomSizes, recorded on the build machine (generated
// source). Importing it makes those plans instant instead of 0.1 to 0.4 s each at every
// process start; on a machine where it does not fit, FFTW ignores it and measures.
extern const char kBuildWisdom[];

} // namespace audiofft
