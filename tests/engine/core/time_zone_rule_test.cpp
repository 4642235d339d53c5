/*
 * Checks the 48-byte image of a TimeZoneRule and how two rules are compared. SerializeTimeZoneRule
 * writes Bias, StandardBias, DaylightBias, StandardYear, StandardDate, DaylightYear and
 * DaylightDate in that order, little-endian. ParseTimeZoneRule must read that image back exactly.
 * SameTimezoneRules must decide by the resulting offsets and transition dates, not by how the
 * offsets are split. Hex renders bytes as text, so a failing comparison shows which byte moved.
 */
#include "engine/core/time_zone_rule.h"

#include <gtest/gtest.h>

namespace {

using mirelo::ParseTimeZoneRule;
using mirelo::SameTimezoneRules;
using mirelo::SerializeTimeZoneRule;
using mirelo::SystemTime;
using mirelo::TimeZoneRule;

// Each byte becomes two lowercase digits, high nibble first, so the byte 0xC4 becomes "c4".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Central Europe with every field distinct, so that a swapped or shifted field shows.
TimeZoneRule Berlin() {
  TimeZoneRule rule;
  rule.Bias = -60;
  rule.StandardBias = 0;
  rule.DaylightBias = -60;
  rule.StandardYear = 0x0102;
  rule.StandardDate = SystemTime{0x0304, 10, 0, 5, 3, 0, 0, 0x0506};
  rule.DaylightYear = 0x0708;
  rule.DaylightDate = SystemTime{0, 3, 0, 5, 2, 0, 0, 0};
  return rule;
}

TEST(TimeZoneRule, ImageIsTheLittleEndianRecord) {
  const std::string image = SerializeTimeZoneRule(Berlin());
  ASSERT_EQ(image.size(), 48u);
  // -60 in two's complement is 0xFFFFFFC4, which reads c4ffffff low byte first. Each SystemTime is
  // eight 16-bit fields, 16 bytes, so 4+4+4+2+16+2+16 gives the 48 bytes.
  EXPECT_EQ(Hex(image),
            "c4ffffff"                          // Bias -60
            "00000000"                          // StandardBias
            "c4ffffff"                          // DaylightBias -60
            "0201"                              // StandardYear
            "04030a00000005000300000000000605"  // StandardDate
            "0807"                              // DaylightYear
            "00000300000005000200000000000000"  // DaylightDate
  );
  EXPECT_EQ(ParseTimeZoneRule(image), Berlin());
}

TEST(TimeZoneRule, ParseNeedsFortyEightBytesAndIgnoresATail) {
  const std::string image = SerializeTimeZoneRule(Berlin());
  EXPECT_FALSE(ParseTimeZoneRule(image.substr(0, 47)).has_value());
  EXPECT_FALSE(ParseTimeZoneRule("").has_value());
  // Only the first 48 bytes are read, so twelve 0xFF bytes appended change nothing.
  EXPECT_EQ(ParseTimeZoneRule(image + std::string(12, '\xff')), Berlin());
}

TEST(TimeZoneRule, SameRulesCompareTotalsAndTransitions) {
  const TimeZoneRule base = Berlin();
  auto changed = [&](auto change) {
    TimeZoneRule rule = base;
    change(rule);
    return rule;
  };
  struct Case {
    const char* what;
    TimeZoneRule other;
    bool same;
  };
  // Offset totals decide. Bias+StandardBias is -60 and Bias+DaylightBias is -120 both in the base
  // and in the split case (-120+60 and -120+0), so those rules match, while changing one bias
  // alone changes a total. For the extreme case the standard total is -4294967296, which is
  // outside 32 bits.
  const Case cases[] = {
      {"identical", base, true},
      {"bias split between Bias and StandardBias",
       changed([](TimeZoneRule& r) { r.Bias = -120, r.StandardBias = 60, r.DaylightBias = 0; }),
       true},
      {"year fields", changed([](TimeZoneRule& r) { r.StandardYear = r.DaylightYear = 0; }), true},
      {"daylight offset", changed([](TimeZoneRule& r) { r.DaylightBias = -30; }), false},
      {"standard offset", changed([](TimeZoneRule& r) { r.StandardBias = 60; }), false},
      {"milliseconds of a transition",
       changed([](TimeZoneRule& r) { r.StandardDate.milliseconds = 0; }), false},
      {"week of the daylight start", changed([](TimeZoneRule& r) { r.DaylightDate.day = 4; }),
       false},
      // Extreme stored values must not overflow the sums.
      {"extreme biases",
       changed([](TimeZoneRule& r) { r.Bias = INT32_MIN, r.StandardBias = INT32_MIN; }), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameTimezoneRules(base, c.other), c.same) << c.what;
    EXPECT_EQ(SameTimezoneRules(c.other, base), c.same) << c.what;
  }
}

}  // namespace
