/*
 * Checks IParam in isolation. It covers how initialisation clamps ranges and picks a display
 * precision from the step, how shapes convert plain values to and from 0..1 normalised positions,
 * and how stepped kinds round. It also checks how display strings come from numbers, attached
 * texts or a custom function, and how text is parsed back into values. Most tests fill a table of
 * cases and run each one under SCOPED_TRACE, so a failure names its case. Display wraps GetDisplay
 * to return a std::string.
 */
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
  // The exp shape maps n geometrically, so 0.5 gives the geometric mean 60*sqrt(8000/60), about
  // 692.8. PowCurve(0.5) at n=0.25 takes sqrt(0.25)=0.5 of the -60..0 range, which is -30.
  const Case cases[] = {
    {&trim, 0.0, -3.0},      {&trim, 0.5, 0.0},       {&trim, 1.0, 3.0},
    {&freq, 0.0, 60.0},      {&freq, 1.0, 8000.0},    {&freq, 0.5, 60.0 * std::sqrt(8000.0 / 60.0)},
    {&dry, 0.0, -60.0},      {&dry, 0.25, -30.0},     {&dry, 1.0, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.param->GetName()) + " n=" + std::to_string(c.normalized));
    // The tolerance scales with the value's size, so 8000 Hz and 0 dB are held to the same
    // relative precision.
    EXPECT_NEAR(c.param->FromNormalized(c.normalized), c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    // The round trip back to a normalised position must be almost exact.
    EXPECT_NEAR(c.param->ToNormalized(c.value), c.normalized, 1e-12);
  }
  // A default of 1000 Hz on the exp shape gives ln(1000/60)/ln(8000/60) = 2.813/4.893 ≈ 0.575.
  EXPECT_NEAR(freq.GetDefault(true), std::log(1000.0 / 60.0) / std::log(8000.0 / 60.0), 1e-12);
  EXPECT_NEAR(freq.GetDefault(true), 0.575, 0.001);
}

namespace
{

// normalized says the value is a 0..1 position; withTexts lets attached display texts replace the
// number.
std::string Display(const IParam& p, double value, bool normalized = false, bool withTexts = true)
{
  WDL_String s;
  p.GetDisplay(value, normalized, s, withTexts);
  return s.Get();
}

} // namespace

TEST(IParamInit, RangeDefaultAndPrecision)
{
  struct Case
  {
    const char* name;
    double defaultVal, minVal, maxVal, step;
    double expectedMax, expectedValue;
    int expectedPrecision;
  };
  // Precision follows the step's decimal places: step 1 gives 0, 0.1 gives 1 and 0.01 gives 2,
  // while a tiny step is capped at 6. A max closer to min than one step is raised to min + step,
  // so 0..0.5 with step 1 becomes 0..1. The default is clamped into the range and becomes the
  // starting value, as with 5 becoming 1.
  const Case cases[] = {
    {"whole step", 1000., 60., 8000., 1., 8000., 1000., 0},
    {"tenth step", 0., -15., 0., 0.1, 0., 0., 1},
    {"hundredth step", 0.5, 0., 1., 0.01, 1., 0.5, 2},
    {"tiny step capped", 0., 0., 1., 1e-9, 1., 0., 6},
    {"max below min + step raised", 5., 0., 0.5, 1., 1., 1., 0},
    {"default above max clamped", 20., 0., 10., 1., 10., 10., 0},
    {"default below min clamped", -20., 0., 10., 0.5, 10., 0., 1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    IParam p;
    p.InitDouble(c.name, c.defaultVal, c.minVal, c.maxVal, c.step);
    EXPECT_EQ(p.GetMax(), c.expectedMax);
    EXPECT_EQ(p.Value(), c.expectedValue);
    EXPECT_EQ(p.GetDefault(), c.expectedValue);
    EXPECT_EQ(p.GetDisplayPrecision(), c.expectedPrecision);
    EXPECT_EQ(p.Type(), IParam::kTypeDouble);
    EXPECT_EQ(p.Unit(), IParam::kUnitCustom);
  }
}

TEST(IParamInit, EnumAndBoolAreSteppedWithValueTexts)
{
  IParam mode;
  // Five texts give an enum over 0..4 with step 1, and its value texts double as display strings.
  mode.InitEnum("Mode", 1, 5, "", 16, "", "Normal", "Mid Only", "Side only", "Left Only",
                "Right Only");
  EXPECT_EQ(mode.Type(), IParam::kTypeEnum);
  EXPECT_EQ(mode.GetFlags(), 18);
  EXPECT_TRUE(mode.GetStepped());
  EXPECT_TRUE(mode.GetCanAutomate());
  EXPECT_EQ(mode.GetMin(), 0.0);
  EXPECT_EQ(mode.GetMax(), 4.0);
  EXPECT_EQ(mode.GetStep(), 1.0);
  EXPECT_EQ(mode.Unit(), IParam::kUnitCustom);
  EXPECT_EQ(mode.NDisplayTexts(), 5);
  EXPECT_STREQ(mode.GetDisplayText(4.0), "Right Only");
  double value = -1.0;
  EXPECT_STREQ(mode.GetDisplayTextAtIdx(2, &value), "Side only");
  EXPECT_EQ(value, 2.0);
  // An index past the last text gives null and leaves no value.
  EXPECT_EQ(mode.GetDisplayTextAtIdx(5), nullptr);
  EXPECT_EQ(Display(mode, 1.0), "Mid Only");

  IParam bypass;
  // kFlagCannotAutomate turns automation off; a true default stores 1, and value 0 displays the
  // first text.
  bypass.InitBool("Bypass", true, "", IParam::kFlagCannotAutomate, "", "Process", "Bypassed");
  EXPECT_EQ(bypass.Type(), IParam::kTypeBool);
  EXPECT_FALSE(bypass.GetCanAutomate());
  EXPECT_EQ(bypass.Value(), 1.0);
  EXPECT_EQ(Display(bypass, 0.0), "Process");
}

TEST(IParamValue, SteppedKindsRoundBetweenStepValues)
{
  IParam mode;
  mode.InitEnum("Mode", 0, 5, "", 0, "", "a", "b", "c", "d", "e");
  struct Case
  {
    double normalized;
    double value;
  };
  // Normalised positions of 0..4 lie at multiples of 0.25; halves round away from zero.
  const Case cases[] = {{0.0, 0.0}, {0.1, 0.0}, {0.125, 1.0}, {0.3, 1.0},
                        {0.62, 2.0}, {0.9, 4.0}, {1.0, 4.0}, {-3.0, 0.0}, {7.0, 4.0}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.normalized);
    // The normalised input is scaled by 4 and rounded: 0.125 gives 0.5, which rounds up to 1, and
    // 0.62 gives 2.48, which rounds to 2. Inputs outside 0..1 clamp to 0 or 4.
    mode.SetNormalized(c.normalized);
    EXPECT_EQ(mode.Value(), c.value);
    // GetNormalized reports the position of the rounded value, not the position that was passed
    // in.
    EXPECT_EQ(mode.GetNormalized(), c.value / 4.0);
  }
  mode.Set(2.4);
  EXPECT_EQ(mode.Value(), 2.0);
  mode.Set(2.5);
  EXPECT_EQ(mode.Value(), 3.0);
  // A NaN is ignored, so the previous value 3 stays.
  mode.Set(std::nan(""));
  EXPECT_EQ(mode.Value(), 3.0);
}

TEST(IParamValue, ContinuousKindsClampButDoNotQuantise)
{
  IParam trim;
  trim.InitDouble("Trim", 0., -3., 3., 0.1, "dB");
  // A continuous value keeps any fraction, even between 0.1 steps; only the range is enforced.
  trim.Set(1.234);
  EXPECT_EQ(trim.Value(), 1.234);
  trim.Set(99.0);
  EXPECT_EQ(trim.Value(), 3.0);
  trim.SetNormalized(-1.0);
  EXPECT_EQ(trim.Value(), -3.0);
  // A NaN normalised input leaves the previous -3 in place.
  trim.SetNormalized(std::nan(""));
  EXPECT_EQ(trim.Value(), -3.0);
}

TEST(IParamDisplay, NumbersTextsAndFunctions)
{
  IParam freq;
  freq.InitDouble("Freq", 1000., 60., 8000., 1., "Hz", 0, "", IParam::ShapeExp());
  IParam dry;
  dry.InitDouble("Dry", -60., -60., 0., 0.1, "dB", 0, "", IParam::ShapePowCurve(0.5));
  IParam ahead;
  ahead.InitDouble("AheadLow15", 0., -15., 0., 0.1, "mS");
  IParam negated;
  negated.InitDouble("Negated", 0., -15., 0., 0.1, "mS", IParam::kFlagNegateDisplay);
  IParam sign;
  sign.InitDouble("Signed", 0., -6., 6., 0.1, "dB", IParam::kFlagSignDisplay);
  IParam custom;
  // The display function replaces number formatting, so 0.25 is shown as 25%.
  custom.InitDouble("Custom", 0.5, 0., 1., 0.01, "", 0, "", IParam::ShapeLinear(),
                    IParam::kUnitPercentage,
                    [](double v, WDL_String& s) { s.SetFormatted(16, "%d%%", int(v * 100)); });

  struct Case
  {
    const char* what;
    const IParam* param;
    double value;
    bool normalized;
    const char* text;
  };
  // Whole-step freq shows no decimals, so 692.8 rounds to 693, while dry shows one decimal. -0.04
  // would print as -0.0 but is shown as 0.0. kFlagNegateDisplay turns -10 into 10, and
  // kFlagSignDisplay puts '+' before positive values but not before zero.
  const Case cases[] = {
    {"whole hertz", &freq, 1000.0, false, "1000"},
    {"hertz rounded", &freq, 692.8, false, "693"},
    {"normalised input", &freq, 1.0, true, "8000"},
    {"one decimal", &dry, -60.0, false, "-60.0"},
    {"quarter is -30 dB", &dry, 0.25, true, "-30.0"},
    {"zero", &ahead, 0.0, false, "0.0"},
    {"no minus zero", &ahead, -0.04, false, "0.0"},
    {"negated", &negated, -10.0, false, "10.0"},
    {"sign positive", &sign, 1.5, false, "+1.5"},
    {"sign negative", &sign, -1.5, false, "-1.5"},
    {"sign zero", &sign, 0.0, false, "0.0"},
    {"display function", &custom, 0.25, false, "25%"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Display(*c.param, c.value, c.normalized), c.text);
  }
}

TEST(IParamDisplay, AttachedTextsReplaceNumbersOnlyWhenAsked)
{
  IParam dry;
  dry.InitDouble("Dry", -60., -60., 0., 0.1, "dB", 0, "", IParam::ShapePowCurve(0.5));
  // No text is attached yet, so the lookup gives null.
  EXPECT_EQ(dry.GetDisplayText(-60.0), nullptr);
  dry.SetDisplayText(-60.0, "-INF");
  dry.SetDisplayText(-60.0, "-INF"); // replaces, does not add
  EXPECT_EQ(dry.NDisplayTexts(), 1);
  WDL_String s;
  dry.GetDisplay(s);
  EXPECT_STREQ(s.Get(), "-INF");
  // Passing false skips attached texts and formats the number.
  dry.GetDisplay(s, false);
  EXPECT_STREQ(s.Get(), "-60.0");
  // Texts match only their exact value, so -59.9 is still shown as a number.
  EXPECT_EQ(Display(dry, -59.9), "-59.9");
  // Setting a new text for a value that already has one replaces it.
  dry.SetDisplayText(-60.0, "off");
  EXPECT_STREQ(dry.GetDisplayText(-60.0), "off");
}

TEST(IParamDisplay, WithLabelAddsOneSpaceAndTheLabelOnlyWhenThereIsOne)
{
  IParam dry;
  dry.InitDouble("Dry", -60., -60., 0., 0.1, "dB");
  IParam split;
  split.InitEnum("SplitBand", 1, 2, "", 0, "", "wideband", "split band");
  IParam bare;
  bare.InitDouble("Bare", 2., 0., 4., 1.);
  // GetDisplayWithLabel formats the parameter's current value.
  auto withLabel = [](const IParam& p, bool withTexts = true) {
    WDL_String s;
    p.GetDisplayWithLabel(s, withTexts);
    return std::string(s.Get());
  };
  EXPECT_EQ(withLabel(dry), "-60.0 dB");
  dry.SetDisplayText(-60.0, "-INF");
  EXPECT_EQ(withLabel(dry), "-INF dB");
  EXPECT_EQ(withLabel(dry, false), "-60.0 dB");
  // The enum's label is empty, so it shows just its text with no trailing space.
  EXPECT_EQ(withLabel(split), "split band");
  EXPECT_EQ(withLabel(bare), "2");
}

TEST(IParamText, TextToValue)
{
  IParam mode;
  mode.InitEnum("Mode", 0, 5, "", 0, "", "Normal", "Mid Only", "Side only", "Left Only",
                "Right Only");
  IParam freq;
  freq.InitDouble("Freq", 1000., 60., 8000., 1., "Hz", 0, "", IParam::ShapeExp());
  IParam negated;
  negated.InitDouble("Negated", 0., -15., 0., 0.1, "mS", IParam::kFlagNegateDisplay);

  struct Case
  {
    const char* what;
    const IParam* param;
    const char* text;
    bool accepted;
    double value;
  };
  // Enum texts match regardless of case and surrounding spaces, and numbers given for an enum
  // round and clamp as Set does. A number may be followed only by the parameter's own label.
  // Out-of-range numbers clamp, and the negated display reads 5 back as -5. Empty, null, NaN and
  // infinite input is rejected, as is a number followed by other text.
  const Case cases[] = {
    {"enum text", &mode, "Left Only", true, 3.0},
    {"enum text any case, padded", &mode, "  side ONLY ", true, 2.0},
    {"enum number", &mode, "1", true, 1.0},
    {"enum number rounded", &mode, "3.7", true, 4.0},
    {"enum number clamped", &mode, "12", true, 4.0},
    {"number", &freq, "440", true, 440.0},
    {"number with label", &freq, "440 Hz", true, 440.0},
    {"clamped low", &freq, "10", true, 60.0},
    {"clamped high", &freq, "1e6", true, 8000.0},
    {"negated display", &negated, "5", true, -5.0},
    {"garbage", &freq, "loud", false, 0.0},
    {"number with other text", &freq, "440 parsecs", false, 0.0},
    {"empty", &freq, "   ", false, 0.0},
    {"null", &freq, nullptr, false, 0.0},
    {"nan", &freq, "nan", false, 0.0},
    {"infinity", &freq, "inf", false, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    double value = -123.0;
    // On rejection TryStringToValue leaves the out value alone, so -123 survives, and
    // StringToValue falls back to the current value.
    EXPECT_EQ(c.param->TryStringToValue(c.text, value), c.accepted);
    EXPECT_EQ(value, c.accepted ? c.value : -123.0);
    EXPECT_EQ(c.param->StringToValue(c.text), c.accepted ? c.value : c.param->Value());
  }
}

// With a minimum of 0 the exp shape maps linearly, so 0.5 gives 50 and 25 gives 0.25.
TEST(IParamShape, ExpWithoutPositiveMinimumMapsLinearly)
{
  IParam p;
  p.InitDouble("Odd", 0., 0., 100., 1., "", 0, "", IParam::ShapeExp());
  EXPECT_EQ(p.FromNormalized(0.5), 50.0);
  EXPECT_EQ(p.ToNormalized(25.0), 0.25);
}
