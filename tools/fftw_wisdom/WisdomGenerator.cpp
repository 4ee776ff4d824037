// Records FFTW's wisdom for the engine's plans and writes it as a C++ source file, so that the
// plug-in starts with measured plans without measuring.
//
//   fftw_wisdom_generator OUT.cpp

#include <cstdio>
#include <cstdlib>

#include "FFTWPlanning.h"

namespace
{

// The engine's transforms: real input to an interleaved spectrum and back, out of place, on
// FFTW-allocated (aligned) buffers.
void PlanSize(int size)
{
  float* real = fftwf_alloc_real(size);
  fftwf_complex* spectrum = fftwf_alloc_complex(size / 2 + 1);
  fftwf_plan forward = fftwf_plan_dft_r2c_1d(size, real, spectrum, audiofft::kPlanFlags);
  fftwf_plan inverse = fftwf_plan_dft_c2r_1d(size, spectrum, real, audiofft::kPlanFlags);
  fftwf_destroy_plan(forward);
  fftwf_destroy_plan(inverse);
  fftwf_free(spectrum);
  fftwf_free(real);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: fftw_wisdom_generator OUT.cpp\n");
    return 2;
  }
  for (int size : audiofft::kWisdomSizes)
    PlanSize(size);

  char* wisdom = fftwf_export_wisdom_to_string();
  FILE* out = std::fopen(argv[1], "w");
  if (!wisdom || !out)
  {
    std::fprintf(stderr, "fftw_wisdom_generator: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Generated at build time by fftw_wisdom_generator: FFTW's wisdom for the\n"
               "// engine's plans on the build machine.\n"
               "#include \"FFTWPlanning.h\"\n\n"
               "const char audiofft::kBuildWisdom[] = R\"wisdom(%s)wisdom\";\n",
               wisdom);
  const bool written = std::fclose(out) == 0;
  std::free(wisdom);
  fftwf_cleanup();
  return written ? 0 : 1;
}
