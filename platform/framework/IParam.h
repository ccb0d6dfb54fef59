#pragma once

#include "IPlugConstants.h"
#include "WDL_String.h"

#include <atomic>
#include <string>
#include <vector>

namespace iplug
{

/** One plug-in parameter: range, step, texts and the current raw value. The description is set once by an
 *  initialiser on the constructing thread; the value is an atomic that any thread may read or store. */
class IParam
{
public:
  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 0x1
  };

  /** Only the linear shape is used: normalised = (value - min) / (max - min). */
  enum EShape
  {
    kShapeLinear
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  /** The general initialiser the others rest on. */
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  EParamUnit unit = kUnitCustom);
  /** A stepped list 0 .. nEntries-1. */
  void InitEnum(const char* name, int defaultVal, int nEntries, const char* label = "", int flags = 0,
                const char* group = "");
  /** A stepped integer with step 1. */
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");
  /** A continuous value with step 1 (not stepped) and the label "%". */
  void InitPercentage(const char* name, double defaultVal = 0., double minVal = 0., double maxVal = 100.,
                      int flags = 0, const char* group = "");

  /** Maps a value to a text; a second call for the same value replaces the text. */
  void SetDisplayText(double value, const char* text);

  // Value access: any thread.
  double Value() const noexcept { return mValue.load(std::memory_order_acquire); }
  /** Stores the raw value whole (atomic exchange); no rounding or clamping. */
  void Set(double value) noexcept { mValue.exchange(value, std::memory_order_acq_rel); }
  void SetNormalized(double normalized) noexcept { Set(FromNormalized(normalized)); }
  void SetToDefault() noexcept { Set(mDefault); }
  double GetNormalized() const noexcept { return ToNormalized(Value()); }

  /** Step rounding (stepped kinds only, halves away from zero) then clamping to the range. NaN gives the
   *  minimum. */
  double Constrain(double value) const noexcept;
  /** Raw -> constrained -> linear shape -> 0..1. */
  double ToNormalized(double value) const noexcept;
  /** 0..1 (clamped; NaN counts as 0) -> raw, then constrained. */
  double FromNormalized(double normalized) const noexcept;

  // Description.
  const char* GetName() const noexcept { return mName.c_str(); }
  /** Unit label; "" when the current value has a display text. */
  const char* GetLabel() const noexcept;
  /** Unit label whatever the value. */
  const char* GetUnitLabel() const noexcept { return mLabel.c_str(); }
  const char* GetGroup() const noexcept { return mGroup.c_str(); }
  EParamType Type() const noexcept { return mType; }
  EParamUnit Unit() const noexcept { return mUnit; }
  EShape GetShape() const noexcept { return kShapeLinear; }
  int GetFlags() const noexcept { return mFlags; }
  bool GetCanAutomate() const noexcept { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetMin() const noexcept { return mMin; }
  double GetMax() const noexcept { return mMax; }
  double GetRange() const noexcept { return mMax - mMin; }
  double GetStep() const noexcept { return mStep; }
  bool GetStepped() const noexcept { return mStepped; }
  /** Number of steps across the range for stepped kinds (2 for a three-entry list), 0 otherwise. */
  int NSteps() const noexcept;
  double GetDefault(bool normalized = false) const noexcept
  {
    return normalized ? ToNormalized(mDefault) : mDefault;
  }

  // Texts.
  int NDisplayTexts() const noexcept { return static_cast<int>(mDisplayTexts.size()); }
  /** Text for that value; "" when none. */
  const char* GetDisplayText(int value) const noexcept;
  /** Text and value of entry idx (in the order set); "" and 0 when out of range. */
  const char* GetDisplayTextAtIdx(int idx, double* value = nullptr) const noexcept;
  /** Finds a display text equal to text; true and its value if found. */
  bool MapDisplayText(const char* text, double* value) const noexcept;
  /** Text of a value: its display text if it has one (and withDisplayText), else the number with as many
   *  decimals as the step needs. */
  void GetDisplay(double value, bool normalized, WDL_String& out, bool withDisplayText = true) const;
  void GetDisplay(WDL_String& out, bool withDisplayText = true) const
  {
    GetDisplay(Value(), false, out, withDisplayText);
  }
  /** Reads a typed text: a display text, or a number in display units (a trailing unit label is ignored);
   *  the result is constrained. False (value untouched) when the text means nothing. */
  bool StringToValue(const char* text, double& value) const noexcept;

private:
  struct DisplayText
  {
    double mValue;
    std::string mText;
  };

  const DisplayText* FindDisplayText(double value) const noexcept;
  int DisplayPrecision() const noexcept;

  std::string mName;
  std::string mLabel;
  std::string mGroup;
  EParamType mType = kTypeNone;
  EParamUnit mUnit = kUnitCustom;
  int mFlags = 0;
  double mMin = 0.;
  double mMax = 1.;
  double mStep = 1.;
  double mDefault = 0.;
  bool mStepped = false;
  std::vector<DisplayText> mDisplayTexts;
  std::atomic<double> mValue{0.};
};

} // namespace iplug
