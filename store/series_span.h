#pragma once

#include <cstdint>
#include <optional>

#include "store/recurrence_record.h"

namespace mirelo::store {

// The days on which a series can have an occurrence start, wide enough to hold them
// in any zone: a walk over a range of dates passes over every series whose span
// lies outside, without loading it. Days as the series counts them (day numbers
// since 1899-12-30); no last day for a series without end.
struct SeriesSpan {
  int64_t firstDay = 0;
  std::optional<int64_t> lastDay;
  bool operator==(const SeriesSpan&) const = default;
};

// More than a zone's offset from UTC can shift a day. The upgrade of older stores
// computes the same in SQL (schema.cpp): keep both in step.
inline constexpr int64_t kSeriesSpanMarginDays = 3;

// The pattern's first and last days, and those of its moved occurrences.
SeriesSpan SpanOf(const RecurrenceRecord& series);

// The day of a UTC OLE date, to compare with a span; none for a date out of range.
std::optional<int64_t> SpanDayOfUtc(double utc);

}  // namespace mirelo::store
