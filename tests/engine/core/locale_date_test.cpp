#include "engine/core/locale_date.h"

#include <gtest/gtest.h>

namespace {

using mirelo::MakeOleDate;
using mirelo::ParseRestrictionDate;

const platform::DateTimeFormat kUs{u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"};
const platform::DateTimeFormat kGerman{u"dd.MM.yyyy", u"HH:mm:ss", u"", u""};
const platform::DateTimeFormat kShortYear{u"d/M/yy", u"H:mm", u"a.m.", u"p.m."};

struct ParseCase {
  const platform::DateTimeFormat* format;
  const char16_t* text;
  std::optional<double> expected;
};

TEST(LocaleDate, ParsesRestrictionDates) {
  const ParseCase cases[] = {
      {&kUs, u"6/7/2010 10:00 AM", MakeOleDate(2010, 6, 7, 10, 0)},
      {&kUs, u"06/07/2010 12:00 AM", MakeOleDate(2010, 6, 7, 0, 0)},
      {&kUs, u"6/7/2010 12:30 PM", MakeOleDate(2010, 6, 7, 12, 30)},
      {&kUs, u"6/7/2010 2:05 pm", MakeOleDate(2010, 6, 7, 14, 5)},
      // 24-hour times with a designator, as "%H:%M %p" writes them.
      {&kUs, u"6/7/2010 14:00 PM", MakeOleDate(2010, 6, 7, 14, 0)},
      {&kUs, u"6/7/2010 00:00 AM", MakeOleDate(2010, 6, 7, 0, 0)},
      // Seconds are dropped; a date alone is midnight.
      {&kUs, u"6/7/2010 10:00:45 AM", MakeOleDate(2010, 6, 7, 10, 0)},
      {&kUs, u"  6/7/2010  ", MakeOleDate(2010, 6, 7)},
      {&kGerman, u"07.06.2010 14:00", MakeOleDate(2010, 6, 7, 14, 0)},
      {&kShortYear, u"7/6/29 p.m. 3:00", MakeOleDate(2029, 6, 7, 15, 0)},
      {&kShortYear, u"7/6/30 3:00", MakeOleDate(1930, 6, 7, 3, 0)},
      // A two-digit year of the pattern may be written with all four digits.
      {&kShortYear, u"7/6/2035 3:00", MakeOleDate(2035, 6, 7, 3, 0)},
      {&kShortYear, u"7/6/203 3:00", MakeOleDate(203, 6, 7, 3, 0)},
      {&kUs, u"2/30/2010", std::nullopt},
      {&kUs, u"6/7/2010 25:00", std::nullopt},
      {&kUs, u"6/7/2010 10:00 XM", std::nullopt},
      {&kUs, u"6/7/2010 PM", std::nullopt},
      {&kUs, u"6-7-2010", std::nullopt},
      {&kUs, u"", std::nullopt},
      {&kGerman, u"6/7/2010", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::u16string text = c.text;
    EXPECT_EQ(ParseRestrictionDate(text, *c.format), c.expected)
        << std::string(text.begin(), text.end());
  }
}

TEST(LocaleDate, FormatsShortDates) {
  EXPECT_EQ(mirelo::FormatShortDate(2010, 6, 7, u"M/d/yyyy"), u"6/7/2010");
  EXPECT_EQ(mirelo::FormatShortDate(2010, 6, 7, u"dd.MM.yyyy"), u"07.06.2010");
  EXPECT_EQ(mirelo::FormatShortDate(2005, 12, 31, u"yy-MM-dd"), u"05-12-31");
  EXPECT_EQ(mirelo::FormatShortDate(2010, 6, 7, u"d 'de' M 'de' yyyy"), u"7 de 6 de 2010");
}

// A restriction's reader takes a two-digit year for one of 1930-2029: a restriction
// writes the year in four digits wherever a separator or the end follows it, and
// reads it back so.
TEST(LocaleDate, RestrictionDatesKeepTheWholeYear) {
  const struct {
    const char16_t* pattern;
    const char16_t* written;
    std::optional<double> read;
  } cases[] = {
      {u"d/M/yy", u"7/6/2035", MakeOleDate(2035, 6, 7)},
      {u"yy-MM-dd", u"2035-06-07", MakeOleDate(2035, 6, 7)},
      {u"dd.MM.yyyy", u"07.06.2035", MakeOleDate(2035, 6, 7)},
      // No separator: four digits would run into the month.
      {u"yyMMdd", u"350607", MakeOleDate(1935, 6, 7)},
  };
  for (const auto& c : cases) {
    const std::u16string written = mirelo::FormatRestrictionShortDate(2035, 6, 7, c.pattern);
    EXPECT_EQ(written, c.written);
    const platform::DateTimeFormat format{c.pattern, u"H:mm", u"", u""};
    EXPECT_EQ(ParseRestrictionDate(written, format), c.read)
        << std::string(written.begin(), written.end());
  }
}

// A restriction's date as the import writes it (24-hour time, designator after) reads
// back as the same minute, in every format above.
TEST(LocaleDate, RestrictionTimesReadBackAsWritten) {
  for (const auto* format : {&kUs, &kGerman, &kShortYear}) {
    for (const auto& [hour, minute] : {std::pair{0, 0}, {9, 5}, {12, 0}, {13, 59}, {23, 30}}) {
      const std::u16string text = mirelo::FormatShortDate(2020, 2, 29, format->shortDate) +
                                  mirelo::RestrictionClockTime(hour, minute) +
                                  (hour < 12 ? format->am : format->pm);
      EXPECT_EQ(ParseRestrictionDate(text, *format), MakeOleDate(2020, 2, 29, hour, minute))
          << std::string(text.begin(), text.end());
    }
  }
  EXPECT_EQ(mirelo::RestrictionClockTime(7, 3), u" 07:03 ");
}

}  // namespace
