/*
 * IParam holds a parameter's range, step, display-text table and raw atomic value. Every
 * initialiser goes through InitDouble, which orders the bounds, forces a positive step and stores
 * the default as given. Constrain does step rounding and clamping, and ToNormalized,
 * FromNormalized and StringToValue all pass through it. Text output first looks for a display text
 * with FindDisplayText, then formats the number with DisplayPrecision decimals.
 */
#include "IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace iplug
{

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, EParamUnit unit)
{
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mType = kTypeDouble;
  mUnit = unit;
  mFlags = flags;
  // Swapped bounds are accepted: (10, 0) gives min 0 and max 10.
  mMin = std::min(minVal, maxVal);
  mMax = std::max(minVal, maxVal);
  // A zero or negative step becomes 1, so the divisions in Constrain and NSteps never divide by
  // zero.
  mStep = step > 0. ? step : 1.;
  mStepped = false;
  mDefault = defaultVal;
  Set(defaultVal);
}

void IParam::InitEnum(const char* name, int defaultVal, int nEntries, const char* label, int flags,
                      const char* group)
{
  // Three entries give the range 0..2. Zero entries give 0..0, whose zero range makes ToNormalized
  // return 0.
  InitDouble(name, defaultVal, 0., std::max(nEntries - 1, 0), 1., label, flags, group, kUnitCustom);
  mType = kTypeEnum;
  mStepped = true;
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, 1., label, flags, group, kUnitCustom);
  mType = kTypeInt;
  mStepped = true;
}

void IParam::InitPercentage(const char* name, double defaultVal, double minVal, double maxVal, int flags,
                            const char* group)
{
  InitDouble(name, defaultVal, minVal, maxVal, 1., "%", flags, group, kUnitPercentage);
}

void IParam::SetDisplayText(double value, const char* text)
{
  for (auto& entry : mDisplayTexts)
  {
    // Replacing an entry needs exact equality of values, while lookup in FindDisplayText allows a
    // 1e-9 difference.
    if (entry.mValue == value)
    {
      entry.mText = text ? text : "";
      return;
    }
  }
  mDisplayTexts.push_back({value, text ? text : ""});
}

double IParam::Constrain(double value) const noexcept
{
  if (std::isnan(value))
    return mMin;
  if (mStepped)
    value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

double IParam::ToNormalized(double value) const noexcept
{
  const double range = mMax - mMin;
  // A zero range (min equal to max) gives 0 rather than dividing by zero.
  if (!(range > 0.))
    return 0.;
  // For a double 0..10, the value 2.5 gives 0.25, and 12 is clamped to 10 and gives 1.
  return std::clamp((Constrain(value) - mMin) / range, 0., 1.);
}

double IParam::FromNormalized(double normalized) const noexcept
{
  if (std::isnan(normalized))
    normalized = 0.;
  normalized = std::clamp(normalized, 0., 1.);
  // For an enum 0..2, 0.6 gives 1.2, which Constrain rounds to 1.
  return Constrain(mMin + normalized * (mMax - mMin));
}

int IParam::NSteps() const noexcept
{
  if (!mStepped)
    return 0;
  // InitInt with 1..8 gives 7 steps.
  return static_cast<int>(std::lround((mMax - mMin) / mStep));
}

const IParam::DisplayText* IParam::FindDisplayText(double value) const noexcept
{
  // The queried value is snapped first, so 1.4 on a stepped kind finds the entry set for 1.
  if (mStepped)
    value = std::round(value / mStep) * mStep;
  for (const auto& entry : mDisplayTexts)
  {
    if (std::fabs(entry.mValue - value) < 1e-9)
      return &entry;
  }
  return nullptr;
}

const char* IParam::GetLabel() const noexcept
{
  // With a display text such as "Off", the unit label is blanked so it does not follow that word.
  return FindDisplayText(Value()) ? "" : mLabel.c_str();
}

const char* IParam::GetDisplayText(int value) const noexcept
{
  const DisplayText* entry = FindDisplayText(value);
  return entry ? entry->mText.c_str() : "";
}

const char* IParam::GetDisplayTextAtIdx(int idx, double* value) const noexcept
{
  if (idx < 0 || idx >= NDisplayTexts())
  {
    if (value)
      *value = 0.;
    return "";
  }
  if (value)
    *value = mDisplayTexts[static_cast<size_t>(idx)].mValue;
  return mDisplayTexts[static_cast<size_t>(idx)].mText.c_str();
}

bool IParam::MapDisplayText(const char* text, double* value) const noexcept
{
  if (text == nullptr)
    return false;
  for (const auto& entry : mDisplayTexts)
  {
    if (entry.mText == text)
    {
      if (value)
        *value = entry.mValue;
      return true;
    }
  }
  return false;
}

int IParam::DisplayPrecision() const noexcept
{
  // Just enough decimals to show one step: 1 -> 0, 0.1 -> 1, 0.25 -> 2.
  int decimals = 0;
  double step = mStep;
  // The loop stops at 6 decimals, so a step such as 1/3 gets 6. A step of 0.25 becomes 2.5 and
  // then 25, giving 2 decimals.
  while (decimals < 6 && std::fabs(step - std::round(step)) > 1e-9)
  {
    step *= 10.;
    ++decimals;
  }
  return decimals;
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& out, bool withDisplayText) const
{
  if (normalized)
    value = FromNormalized(value);
  if (withDisplayText)
  {
    if (const DisplayText* entry = FindDisplayText(value))
    {
      out.Set(entry->mText.c_str());
      return;
    }
  }
  const int decimals = DisplayPrecision();
  double shown = value;
  if (decimals == 0)
    shown = std::round(value);
  if (shown == 0.)
    shown = 0.; // no "-0"
  // With a step of 0.1, the value 2.36 is shown as "2.4".
  out.SetFormatted(64, "%.*f", decimals, shown);
}

bool IParam::StringToValue(const char* text, double& value) const noexcept
{
  if (text == nullptr)
    return false;
  double mapped = 0.;
  // Display texts are tried before number parsing and must match the whole string exactly, so
  // "Off" maps to its value.
  if (MapDisplayText(text, &mapped))
  {
    value = Constrain(mapped);
    return true;
  }
  const char* begin = text;
  while (*begin == ' ' || *begin == '\t')
    ++begin;
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  if (end == begin || std::isnan(parsed))
    return false;
  // Whatever follows the number may only be blanks and the unit label.
  while (*end == ' ' || *end == '\t')
    ++end;
  // The label is matched case-sensitively right after the number. With label "%", both "50 %" and
  // "50" read as 50, but "50 dB" fails at the end check.
  if (*end != '\0' && std::strncmp(end, mLabel.c_str(), mLabel.size()) == 0 && !mLabel.empty())
    end += mLabel.size();
  while (*end == ' ' || *end == '\t')
    ++end;
  if (*end != '\0')
    return false;
  // A parsed number is constrained, so "150" on a 0..100 percentage gives 100.
  value = Constrain(parsed);
  return true;
}

} // namespace iplug
