#include <cmath>
#include <gtest/gtest.h>

#include "IParam.h"

using iplug::IParam;


TEST(IParamConversion, ShapesMapBothWays)
{
  IParam freq;
  freq.InitDouble("Freq", 1000., 60., 8000., 1., "Hz", 0, "", IParam::ShapeExp());
  IParam dry;
  dry.InitDouble("Dry", -60., -60., 0., 0.1, "dB", 0, "", IParam::ShapePowCurve(0.5));
  IParam trim;
  trim.InitDouble("LowTrim", 0., -3., 3., 0.1, "dB");

  struct Case
  {
    IParam* param;
    double normalized;
    double value;
  };
  const Case cases[] = {
    {&trim, 0.0, -3.0},      {&trim, 0.5, 0.0},       {&trim, 1.0, 3.0},
    {&freq, 0.0, 60.0},      {&freq, 1.0, 8000.0},    {&freq, 0.5, 60.0 * std::sqrt(8000.0 / 60.0)},
    {&dry, 0.0, -60.0},      {&dry, 0.25, -30.0},     {&dry, 1.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.param->GetName()) + " n=" + std::to_string(c.normalized));
    EXPECT_NEAR(c.param->FromNormalized(c.normalized), c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    EXPECT_NEAR(c.param->ToNormalized(c.value), c.normalized, 1e-12);
  }
  EXPECT_NEAR(freq.GetDefault(true), std::log(1000.0 / 60.0) / std::log(8000.0 / 60.0), 1e-12);
  EXPECT_NEAR(freq.GetDefault(true), 0.575, 0.001);
}
