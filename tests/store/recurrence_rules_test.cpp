#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "store/recurrence_rules.h"

namespace {

using mirelo::outlook::RecurrenceType;
using mirelo::store::DayFromDate;
using mirelo::store::LastPatternDay;
using mirelo::store::NextPatternDay;
using mirelo::store::NthPatternDay;
using mirelo::store::RecurrenceRecord;

// The n-th day found by stepping from one occurrence to the next: what a series'
// count means, and what a shortcut must agree with.
std::optional<int64_t> WalkedNthDay(const RecurrenceRecord& p, int32_t n) {
  std::optional<int64_t> day;
  int64_t from = p.startDay;
  for (int32_t i = 0; i < n; ++i) {
    day = NextPatternDay(p, from);
    if (!day) return std::nullopt;
    from = *day + 1;
  }
  return day;
}

RecurrenceRecord Pattern(RecurrenceType type, int32_t interval, int32_t mask, int64_t startDay) {
  RecurrenceRecord p;
  p.type = type;
  p.interval = interval;
  p.dayOfWeekMask = mask;
  p.startDay = startDay;
  return p;
}

TEST(RecurrenceRules, TheNthDayOfDailyAndWeeklySeriesIsTheOneWalkedTo) {
  std::mt19937 random(20261213);
  const int64_t aDay = DayFromDate(2026, 12, 13);
  for (int round = 0; round < 3000; ++round) {
    const RecurrenceType type = random() % 2 ? RecurrenceType::kWeekly : RecurrenceType::kDaily;
    // Daily series with interval 0 and a mask are "every weekday" series.
    const int32_t interval = static_cast<int32_t>(random() % 5);
    const int32_t mask = static_cast<int32_t>(random() % 256);
    const int64_t start = aDay + static_cast<int64_t>(random() % 400) - 200;
    const auto p = Pattern(type, interval, mask, start);
    const auto n = static_cast<int32_t>(random() % 60);
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int32_t>(type) << ", interval "
                                    << interval << ", mask " << mask << ", n " << n);
    EXPECT_EQ(NthPatternDay(p, n), WalkedNthDay(p, n));
  }
}

TEST(RecurrenceRules, TheNthDayStopsAtTheLastDayASeriesCanReach) {
  const int64_t last = LastPatternDay();
  struct Case {
    RecurrenceRecord pattern;
    int32_t n;
  };
  const Case cases[] = {
      {Pattern(RecurrenceType::kDaily, 1, 0, last - 2), 3},       // the last day itself
      {Pattern(RecurrenceType::kDaily, 1, 0, last - 2), 4},       // one beyond
      {Pattern(RecurrenceType::kDaily, 0, 0x3E, last - 10), 9},   // every weekday, across the end
      {Pattern(RecurrenceType::kWeekly, 2, 0x41, last - 30), 5},  // every other weekend
      {Pattern(RecurrenceType::kWeekly, 1, 0x7F, last), 1},       // starting on the last day
      {Pattern(RecurrenceType::kWeekly, 1, 0x7F, last), 2},
      {Pattern(RecurrenceType::kDaily, 1, 0, last + 1), 1},  // starting beyond it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << static_cast<int32_t>(c.pattern.type) << ", n " << c.n);
    EXPECT_EQ(NthPatternDay(c.pattern, c.n), WalkedNthDay(c.pattern, c.n));
  }
  // Counts far beyond any calendar, as a damaged file may give, end rather than
  // overflow.
  EXPECT_EQ(NthPatternDay(Pattern(RecurrenceType::kDaily, 1000000, 0, DayFromDate(2026, 1, 1)),
                          2000000000),
            std::nullopt);
  EXPECT_EQ(
      NthPatternDay(Pattern(RecurrenceType::kWeekly, 2000000000, 0x7F, DayFromDate(2026, 1, 1)),
                    2000000000),
      std::nullopt);
}

}  // namespace
