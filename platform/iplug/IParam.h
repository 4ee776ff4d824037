#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WDL_String.h"

namespace iplug
{

// One plug-in parameter: its definition (name, range, step, shape, texts) and its value.
//
// Threads: the definition is written by the constructor thread (Init*) before any other
// thread sees the object; display texts are written and read on the user-interface thread.
// The value is one atomic double (relaxed order): the framework owner writes it, the audio
// and user-interface threads may read it at any time.
//
//   IParam p;
//   p.InitDouble("Freq", 1000., 60., 8000., 1., "Hz", 0, "", IParam::ShapeExp());
//   p.SetNormalized(0.5);        // about 693 Hz
//   WDL_String s; p.GetDisplay(s); // "693"
class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeEnum,
    kTypeDouble
  };

  enum EParamUnit
  {
    kUnitPercentage = 0,
    kUnitSeconds = 1,
    kUnitMilliseconds = 2,
    kUnitSamples = 3,
    kUnitDB = 4,
    kUnitLinearGain = 5,
    kUnitPan = 6,
    kUnitPhase = 7,
    kUnitDegrees = 8,
    kUnitMeters = 9,
    kUnitRate = 10,
    kUnitRatio = 11,
    kUnitFrequency = 12,
    kUnitOctaves = 13,
    kUnitCents = 14,
    kUnitAbsCents = 15,
    kUnitSemitones = 16,
    kUnitMIDINote = 17,
    kUnitMIDICtrlNum = 18,
    kUnitBPM = 19,
    kUnitBeats = 20,
    kUnitCustom = 21
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1,
    kFlagStepped = 2,
    kFlagNegateDisplay = 4,
    kFlagSignDisplay = 8,
    kFlagMeta = 16
  };

  // Formats a plain value into the string (handed over empty).
  using DisplayFunc = std::function<void(double, WDL_String&)>;

  // Maps between the normalised range 0..1 that hosts and controls use and the plain value.
  // The parameter keeps its own copy (Clone) and calls Init once its range is known.
  class Shape
  {
  public:
    virtual ~Shape() = default;
    virtual void Init(const IParam&) {}
    virtual double NormalizedToValue(double normalized, const IParam& param) const = 0;
    virtual double ValueToNormalized(double value, const IParam& param) const = 0;
    virtual Shape* Clone() const = 0;
  };

  // value = min + range * n
  class ShapeLinear : public Shape
  {
  public:
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    Shape* Clone() const override { return new ShapeLinear(*this); }
  };

  // value = min + range * n^shape, n = ((value - min) / range)^(1 / shape).
  // A shape that is not a positive finite number acts as 1 (linear).
  class ShapePowCurve : public Shape
  {
  public:
    explicit ShapePowCurve(double shape);
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    Shape* Clone() const override { return new ShapePowCurve(*this); }

  private:
    double mShape;
  };

  // value = min * (max / min)^n: equal steps of n are equal value ratios.
  // Needs a positive minimum; with a minimum of 0 or less it maps linearly instead.
  class ShapeExp : public Shape
  {
  public:
    void Init(const IParam& param) override;
    double NormalizedToValue(double normalized, const IParam& param) const override;
    double ValueToNormalized(double value, const IParam& param) const override;
    Shape* Clone() const override { return new ShapeExp(*this); }

  private:
    bool mLogarithmic = false;
    double mLogMin = 0.0;
    double mLogRatio = 1.0;
  };

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  // A continuous parameter. A step that is not a positive finite number is taken as 1e-6;
  // a maximum below min + step is raised to min + step. The value starts at the default,
  // clamped; the display precision follows from the step (0 decimals for a whole step,
  // otherwise the step's decimals, at most 6).
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), EParamUnit unit = kUnitCustom,
                  DisplayFunc displayFunc = nullptr);

  // An enumerated parameter with values 0..nEnums-1, stepped. When listItems is given, it and
  // the nEnums - 1 texts that follow it (all const char*) become the texts of values 0, 1, ...
  // The caller must pass exactly nEnums texts in that case.
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "",
                int flags = 0, const char* group = "", const char* listItems = nullptr, ...);

  // A two-valued switch with the texts offText (0) and onText (1).
  void InitBool(const char* name, bool defaultVal, const char* label = "", int flags = 0,
                const char* group = "", const char* offText = "off", const char* onText = "on");

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  // Stores the value constrained to the parameter (clamped; stepped kinds rounded to the
  // nearest step). NaN is ignored.
  void Set(double value);
  // Stores the value at normalised position n (clamped to 0..1). NaN is ignored.
  void SetNormalized(double normalized);
  double GetNormalized() const { return ToNormalized(Value()); }

  // Plain value -> 0..1 through the shape, the value clamped to the range first.
  double ToNormalized(double value) const;
  // 0..1 -> plain value through the shape, constrained like Set.
  double FromNormalized(double normalized) const;
  // Clamps to the range; stepped kinds round to the nearest step first. NaN stays NaN.
  double Constrain(double value) const;

  double GetDefault(bool normalized = false) const;
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }
  int GetFlags() const { return mFlags; }
  EParamType Type() const { return mType; }
  EParamUnit Unit() const { return mUnit; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }

  // Texts attached to particular values (enum value texts, or e.g. "-INF" at -60 dB).
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }
  // The text attached to exactly this value, or nullptr.
  const char* GetDisplayText(double value) const;
  // The idx-th attached text (and its value through pValue), or nullptr when out of range.
  const char* GetDisplayTextAtIdx(int idx, double* pValue = nullptr) const;
  // Attaches text to value, replacing a text already attached to it.
  void SetDisplayText(double value, const char* text);

  // The current value as text.
  void GetDisplay(WDL_String& display, bool withDisplayText = true) const;
  // A plain (or, with normalized, a 0..1) value as text: an attached text when there is one,
  // else the display function's text, else the number at the display precision.
  void GetDisplay(double value, bool normalized, WDL_String& display,
                  bool withDisplayText = true) const;
  // The current value as text followed, when the parameter has a label, by one space and the
  // label: "1000 Hz", "-INF dB", "split band".
  void GetDisplayWithLabel(WDL_String& display, bool withDisplayText = true) const;

  // Text -> plain value: an attached text (case-insensitive) first, then a number optionally
  // followed by the label. The result is constrained. Returns false, leaving value alone,
  // for a null, empty or unreadable text.
  bool TryStringToValue(const char* text, double& value) const;
  // As TryStringToValue; unreadable text yields the current value, so applying it changes
  // nothing.
  double StringToValue(const char* text) const;

private:
  struct DisplayText
  {
    double mValue;
    std::string mText;
  };

  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  int mFlags = kFlagsNone;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunction;
  std::vector<DisplayText> mDisplayTexts;
  std::atomic<double> mValue{0.0};
};

} // namespace iplug
