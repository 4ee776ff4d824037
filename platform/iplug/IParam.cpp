/*
 * Implements parameter definition, value storage and text conversion. The Init functions settle
 * step and range, clone the shape and let it precompute from that range, then set the default.
 * Every stored value passes through Constrain. Display and parsing mirror each other: attached
 * texts first, then the number, with negation and the label handled on both paths.
 */
#include "IParam.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace iplug
{

namespace
{

constexpr double kSmallestStep = 1e-6;
constexpr int kMaxDisplayPrecision = 6;

double Clamp01(double n) { return std::clamp(n, 0.0, 1.0); }

// Counts decimal places by multiplying by ten until the value is whole: step 0.25 becomes 2.5,
// then 25, giving 2, while step 5 gives 0.
int PrecisionOfStep(double step)
{
  int precision = 0;
  double scaled = std::fabs(step);
  // Whole when it rounds to a non-zero integer within a relative tolerance.
  auto isWhole = [](double x) {
    const double rounded = std::round(x);
    // Rounding to zero counts as not whole, so a step of 0.004 keeps scaling (0.04, 0.4, 4) to 3
    // decimals instead of stopping at 0.
    return rounded != 0.0 && std::fabs(x - rounded) <= 1e-9 * x;
  };
  while (precision < kMaxDisplayPrecision && !isWhole(scaled))
  {
    scaled *= 10.0;
    ++precision;
  }
  return precision;
}

std::string Trimmed(const char* text)
{
  const char* begin = text;
  while (*begin && std::isspace(static_cast<unsigned char>(*begin)))
    ++begin;
  const char* end = begin + std::strlen(begin);
  while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
    --end;
  return std::string(begin, end);
}

// "-0.0" and the like read as plain zero.
void DropMinusOfZero(std::string& text)
{
  if (text.empty() || text[0] != '-')
    return;
  // Only a text made of minus signs, zeros and points loses its sign: "-0.00" becomes "0.00",
  // while "-0.01" stays.
  if (text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);
}

} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + normalized * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  return (value - param.GetMin()) / param.GetRange();
}

// Zero, negative or non-finite exponents fall back to 1, which keeps 1 / mShape in
// ValueToNormalized finite.
IParam::ShapePowCurve::ShapePowCurve(double shape)
  : mShape(std::isfinite(shape) && shape > 0.0 ? shape : 1.0)
{
}

double IParam::ShapePowCurve::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + std::pow(normalized, mShape) * param.GetRange();
}

double IParam::ShapePowCurve::ValueToNormalized(double value, const IParam& param) const
{
  return std::pow((value - param.GetMin()) / param.GetRange(), 1.0 / mShape);
}

// Caches log(min) and log(max / min) from the final range, which is why InitDouble calls it only
// after mMin and mMax are settled; 60..8000 gives a log ratio of about 4.89.
void IParam::ShapeExp::Init(const IParam& param)
{
  mLogarithmic = param.GetMin() > 0.0;
  if (mLogarithmic)
  {
    mLogMin = std::log(param.GetMin());
    mLogRatio = std::log(param.GetMax() / param.GetMin());
  }
}

double IParam::ShapeExp::NormalizedToValue(double normalized, const IParam& param) const
{
  if (!mLogarithmic)
    return param.GetMin() + normalized * param.GetRange();
  return std::exp(mLogMin + normalized * mLogRatio);
}

double IParam::ShapeExp::ValueToNormalized(double value, const IParam& param) const
{
  if (!mLogarithmic)
    return (value - param.GetMin()) / param.GetRange();
  return (std::log(value) - mLogMin) / mLogRatio;
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, int flags, const char* group,
                        const Shape& shape, EParamUnit unit, DisplayFunc displayFunc)
{
  mType = kTypeDouble;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mFlags = flags;
  mUnit = unit;
  // The step is fixed first because both the maximum's fallback and the minimum width depend on
  // it; min 5, max 5, step 0.5 ends with max 5.5.
  mStep = std::isfinite(step) && step > 0.0 ? step : kSmallestStep;
  mMin = std::isfinite(minVal) ? minVal : 0.0;
  mMax = std::isfinite(maxVal) ? maxVal : mMin + mStep;
  if (mMax < mMin + mStep)
    mMax = mMin + mStep;
  mDisplayPrecision = PrecisionOfStep(mStep);
  mDisplayFunction = std::move(displayFunc);
  mDisplayTexts.clear();
  // Shape Init must follow the range assignments because ShapeExp caches logarithms of mMin and
  // mMax.
  mShape.reset(shape.Clone());
  mShape->Init(*this);
  mDefault = std::isfinite(defaultVal) ? Constrain(defaultVal) : mMin;
  mValue.store(mDefault, std::memory_order_relaxed);
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, int flags,
                      const char* group, const char* listItems, ...)
{
  // nEnums 3 gives 0..2 with step 1; nEnums of 1 or less gives max 0, which InitDouble raises to
  // 1.
  const int n = std::max(nEnums, 1);
  InitDouble(name, defaultVal, 0.0, n - 1.0, 1.0, label, flags | kFlagStepped, group,
             ShapeLinear(), kUnitCustom);
  mType = kTypeEnum;
  if (!listItems)
    return;
  SetDisplayText(0.0, listItems);
  va_list args;
  va_start(args, listItems);
  for (int i = 1; i < n; ++i)
    SetDisplayText(i, va_arg(args, const char*));
  va_end(args);
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, int flags,
                      const char* group, const char* offText, const char* onText)
{
  // InitEnum sets kTypeEnum, so the bool type is set afterwards.
  InitEnum(name, defaultVal ? 1 : 0, 2, label, flags, group, offText, onText);
  mType = kTypeBool;
}

void IParam::Set(double value)
{
  // NaN is dropped here because Constrain would pass it through and store it.
  if (std::isnan(value))
    return;
  mValue.store(Constrain(value), std::memory_order_relaxed);
}

void IParam::SetNormalized(double normalized)
{
  if (std::isnan(normalized))
    return;
  Set(FromNormalized(normalized));
}

double IParam::ToNormalized(double value) const
{
  // Clamping before the shape keeps ShapeExp's log and the power curve's pow on values inside the
  // range; a NaN from the shape still maps to 0.
  const double clamped = std::clamp(value, mMin, mMax);
  const double normalized = mShape->ValueToNormalized(clamped, *this);
  return std::isnan(normalized) ? 0.0 : Clamp01(normalized);
}

double IParam::FromNormalized(double normalized) const
{
  return Constrain(mShape->NormalizedToValue(Clamp01(normalized), *this));
}

double IParam::Constrain(double value) const
{
  if (GetStepped())
    value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

double IParam::GetDefault(bool normalized) const
{
  return normalized ? ToNormalized(mDefault) : mDefault;
}

const char* IParam::GetDisplayText(double value) const
{
  for (const DisplayText& entry : mDisplayTexts)
  {
    // Matches by exact double equality, so a text attached to 0.5 is not found for 0.49999.
    if (entry.mValue == value)
      return entry.mText.c_str();
  }
  return nullptr;
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* pValue) const
{
  if (idx < 0 || idx >= NDisplayTexts())
    return nullptr;
  const DisplayText& entry = mDisplayTexts[static_cast<size_t>(idx)];
  if (pValue)
    *pValue = entry.mValue;
  return entry.mText.c_str();
}

void IParam::SetDisplayText(double value, const char* text)
{
  const std::string newText = text ? text : "";
  for (DisplayText& entry : mDisplayTexts)
  {
    if (entry.mValue == value)
    {
      entry.mText = newText;
      return;
    }
  }
  mDisplayTexts.push_back({value, newText});
}

void IParam::GetDisplay(WDL_String& display, bool withDisplayText) const
{
  GetDisplay(Value(), false, display, withDisplayText);
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display,
                        bool withDisplayText) const
{
  if (normalized)
    value = FromNormalized(value);

  if (withDisplayText)
  {
    if (const char* text = GetDisplayText(value))
    {
      display.Set(text);
      return;
    }
  }

  if (mDisplayFunction)
  {
    display.Set("");
    mDisplayFunction(value, display);
    return;
  }

  const double shown = (mFlags & kFlagNegateDisplay) ? -value : value;
  const int precision = (mType == kTypeEnum || mType == kTypeBool) ? 0 : mDisplayPrecision;
  WDL_String number;
  number.SetFormatted(64, "%.*f", precision, shown);
  std::string text = number.Get();
  DropMinusOfZero(text);
  // The plus sign goes only on a positive value that prints as non-zero, so 0.001 at precision 2
  // shows "0.00" without "+".
  const bool isZero = text.find_first_not_of("0.") == std::string::npos;
  display.Set((mFlags & kFlagSignDisplay) && shown > 0.0 && !isZero ? "+" : "");
  display.Append(text.c_str());
}

void IParam::GetDisplayWithLabel(WDL_String& display, bool withDisplayText) const
{
  GetDisplay(display, withDisplayText);
  if (!mLabel.empty())
  {
    display.Append(" ");
    display.Append(mLabel.c_str());
  }
}

bool IParam::TryStringToValue(const char* text, double& value) const
{
  if (!text)
    return false;
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty())
    return false;

  // Attached texts are tried before numbers, case-insensitively against the trimmed text, so "ON"
  // selects a switch's on value.
  for (const DisplayText& entry : mDisplayTexts)
  {
    if (strcasecmp(entry.mText.c_str(), trimmed.c_str()) == 0)
    {
      value = Constrain(entry.mValue);
      return true;
    }
  }

  char* end = nullptr;
  double parsed = std::strtod(trimmed.c_str(), &end);
  // Rejects text with no number at its start and numbers that parse as infinite or NaN, such as
  // "inf".
  if (end == trimmed.c_str() || !std::isfinite(parsed))
    return false;
  const std::string rest = Trimmed(end);
  // Anything after the number must be the label, ignoring case: with label "Hz", "440 hz" reads
  // 440 but "440 kHz" fails.
  if (!rest.empty() && strcasecmp(rest.c_str(), mLabel.c_str()) != 0)
    return false;
  // Negation mirrors GetDisplay, so a value shown as 6 under kFlagNegateDisplay is read back as
  // -6.
  if (mFlags & kFlagNegateDisplay)
    parsed = -parsed;
  value = Constrain(parsed);
  return true;
}

double IParam::StringToValue(const char* text) const
{
  double value = Value();
  TryStringToValue(text, value);
  return value;
}

} // namespace iplug
