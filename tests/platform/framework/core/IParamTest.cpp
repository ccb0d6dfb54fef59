/*
 * Checks IParam's initialisers, normalised conversions, display texts and text parsing on three
 * kinds built by Kinds: a three-entry list, an integer from 30 to 100 ms and a percentage. Stepped
 * kinds round to whole steps, with halves going away from zero. Every conversion clamps to the
 * range.
 */
#include "IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using iplug::IParam;

namespace
{

// Each test builds fresh parameters, so a Set in one test never reaches another.
struct Kinds
{
  IParam list;
  IParam integer;
  IParam percent;

  Kinds()
  {
    // Three entries give a range of 0 to 2, with default 1.
    list.InitEnum("List", 1, 3, "", 0, "");
    list.SetDisplayText(0, "One");
    list.SetDisplayText(1, "Two");
    list.SetDisplayText(2, "Three");
    integer.InitInt("Time", 56, 30, 100, "ms", 0, "");
    percent.InitPercentage("Mix", 30, 0, 100, 0, "");
  }
};

} // namespace

TEST(IParam, InitialisersSetKindRangeStepAndDefault)
{
  Kinds k;
  struct Case
  {
    const IParam& p;
    iplug::EParamType type;
    iplug::EParamUnit unit;
    double min, max, def;
    bool stepped;
    const char* label;
  } cases[] = {
      {k.list, iplug::kTypeEnum, iplug::kUnitCustom, 0, 2, 1, true, ""},
      {k.integer, iplug::kTypeInt, iplug::kUnitCustom, 30, 100, 56, true, "ms"},
      {k.percent, iplug::kTypeDouble, iplug::kUnitPercentage, 0, 100, 30, false, "%"},
  };
  // All three have step 1, but only the list and the integer are stepped.
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.p.GetName());
    EXPECT_EQ(c.p.Type(), c.type);
    EXPECT_EQ(c.p.Unit(), c.unit);
    EXPECT_EQ(c.p.GetMin(), c.min);
    EXPECT_EQ(c.p.GetMax(), c.max);
    EXPECT_EQ(c.p.GetStep(), 1.0);
    EXPECT_EQ(c.p.GetStepped(), c.stepped);
    EXPECT_EQ(c.p.GetDefault(), c.def);
    EXPECT_EQ(c.p.Value(), c.def);
    EXPECT_STREQ(c.p.GetUnitLabel(), c.label);
    EXPECT_STREQ(c.p.GetGroup(), "");
    EXPECT_EQ(c.p.GetFlags(), 0);
    EXPECT_TRUE(c.p.GetCanAutomate());
  }
}

TEST(IParam, NormalisedConversionsRoundStepsHalfAwayFromZeroAndClamp)
{
  Kinds k;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const IParam& p;
    double normalized;
    double expectedValue;
  } fromCases[] = {
      {k.list, 0.5, 1},           // a host at 0.5 selects the second entry
      {k.list, 0.25, 1},          // 0.5 of a step rounds away from zero
      {k.list, 0.2499, 0},        //
      {k.list, 1.7, 2},           // clamped
      {k.list, -3, 0},            //
      {k.list, nan, 0},           // NaN counts as 0
      {k.integer, 0.5, 65},       // 30 + 35
      {k.list, 0.75, 2},          // 1.5 rounds up
      {k.percent, 0.1234, 12.34}, // not stepped: kept
      {k.percent, 2, 100},
  };
  // Worked: the list spans 2, so 0.25 gives 0.5 of a step and rounds to 1, while 0.2499 gives
  // 0.4998 and rounds to 0; the integer at 0.5 is 30 + 0.5 × 70 = 65; NaN lands on the minimum.
  for (const auto& c : fromCases)
  {
    SCOPED_TRACE(testing::Message() << c.p.GetName() << " " << c.normalized);
    EXPECT_NEAR(c.p.FromNormalized(c.normalized), c.expectedValue, 1e-12);
  }

  struct ToCase
  {
    const IParam& p;
    double value;
    double expectedNormalized;
  } toCases[] = {
      {k.list, 1.4, 0.5}, {k.list, 1.5, 1.0},       {k.list, 9, 1.0},     {k.integer, 57.6, 28.0 / 70},
      {k.integer, 10, 0}, {k.percent, 33.3, 0.333}, {k.percent, -5, 0.0}, {k.percent, nan, 0.0},
  };
  // The value is constrained before normalising: 1.4 rounds to 1 (0.5), 1.5 to 2 (1.0), 57.6 to 58
  // (28/70), and 10 clamps to 30 (0).
  for (const auto& c : toCases)
  {
    SCOPED_TRACE(testing::Message() << c.p.GetName() << " " << c.value);
    EXPECT_NEAR(c.p.ToNormalized(c.value), c.expectedNormalized, 1e-12);
  }

  // Negative halves go away from zero too.
  IParam bipolar;
  bipolar.InitInt("Bipolar", 0, -10, 10);
  EXPECT_EQ(bipolar.Constrain(-2.5), -3);
  EXPECT_EQ(bipolar.Constrain(2.5), 3);
}

TEST(IParam, SetStoresRawValueAndNormalisedFormsFollow)
{
  Kinds k;
  k.integer.Set(100);
  EXPECT_EQ(k.integer.Value(), 100);
  EXPECT_EQ(k.integer.GetNormalized(), 1.0);
  k.integer.SetNormalized(0);
  EXPECT_EQ(k.integer.Value(), 30);
  k.integer.SetToDefault();
  EXPECT_EQ(k.integer.Value(), 56);
  // The normalised default is (56 − 30) / 70.
  EXPECT_NEAR(k.integer.GetDefault(true), 26.0 / 70, 1e-12);
}

TEST(IParam, DisplayTextsLabelsAndNumbers)
{
  Kinds k;
  EXPECT_EQ(k.list.NDisplayTexts(), 3);
  EXPECT_STREQ(k.list.GetDisplayText(0), "One");
  EXPECT_STREQ(k.list.GetDisplayText(2), "Three");
  // An index past the texts gives an empty string; replacing a text keeps the count at 3.
  EXPECT_STREQ(k.list.GetDisplayText(3), "");
  k.list.SetDisplayText(2, "Many");
  EXPECT_EQ(k.list.NDisplayTexts(), 3);
  EXPECT_STREQ(k.list.GetDisplayText(2), "Many");
  double value = -1;
  EXPECT_STREQ(k.list.GetDisplayTextAtIdx(1, &value), "Two");
  EXPECT_EQ(value, 1);

  struct Case
  {
    const IParam& p;
    double value;
    bool normalized;
    bool withTexts;
    const char* expected;
  } cases[] = {
      {k.list, 1, false, true, "Two"},    {k.list, 0.0, true, true, "One"},
      {k.list, 1, false, false, "1"},     {k.integer, 56, false, true, "56"},
      {k.integer, 0.5, true, true, "65"}, {k.percent, 12.34, false, true, "12"},
      {k.percent, 30, false, true, "30"}, {k.percent, -0.2, false, true, "0"},
  };
  // The percentage shows 12.34 as "12" and -0.2 as "0"; with withTexts false the list shows its
  // number instead of its text.
  for (const auto& c : cases)
  {
    WDL_String text;
    c.p.GetDisplay(c.value, c.normalized, text, c.withTexts);
    EXPECT_STREQ(text.Get(), c.expected) << c.p.GetName() << " " << c.value;
  }

  // The label is hidden while the current value shows a text of its own.
  EXPECT_STREQ(k.list.GetLabel(), "");
  EXPECT_STREQ(k.integer.GetLabel(), "ms");
  IParam partial;
  partial.InitInt("Partial", 0, 0, 4, "dB");
  partial.SetDisplayText(0, "Off");
  // Value 0 has the text "Off", so the label is hidden; value 3 has no text, so "dB" shows.
  EXPECT_STREQ(partial.GetLabel(), "");
  partial.Set(3);
  EXPECT_STREQ(partial.GetLabel(), "dB");
}

TEST(IParam, TypedTextsMapToConstrainedValues)
{
  Kinds k;
  struct Case
  {
    const IParam& p;
    const char* text;
    bool accepted;
    double value;
  } cases[] = {
      {k.list, "Three", true, 2},    {k.list, "1", true, 1},         {k.list, "three", false, 0},
      {k.integer, "57.6", true, 58}, {k.integer, "80 ms", true, 80}, {k.integer, "1000", true, 100},
      {k.integer, "fast", false, 0}, {k.integer, "40 s", false, 0},  {k.percent, " 12.5%", true, 12.5},
      {k.percent, "", false, 0},
  };
  for (const auto& c : cases)
  {
    // Rejected text leaves value at -123. Accepted text matches display texts case-sensitively,
    // may carry the unit label and is constrained, so "57.6" gives 58 and "1000" gives 100. "40
    // s", with another unit, is refused.
    double value = -123;
    EXPECT_EQ(c.p.StringToValue(c.text, value), c.accepted) << c.text;
    EXPECT_EQ(value, c.accepted ? c.value : -123) << c.text;
  }
}
