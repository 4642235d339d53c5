/*
 * Computes the days within which a series' occurrences can start, widened by a margin on both
 * sides, so that date-range walks can skip series lying outside without loading them.
 */
#include "store/series_span.h"

#include <algorithm>

#include "engine/core/ole_date.h"
#include "store/recurrence_rules.h"

namespace mirelo::store {

SeriesSpan SpanOf(const RecurrenceRecord& series) {
  int64_t first = series.startDay;
  int64_t last = series.endDay;
  for (const auto& exception : series.exceptions) {
    if (exception.deleted) continue;
    // Moved occurrences can lie outside the pattern's days and widen the span; deleted ones
    // cannot.
    const int64_t day = DayOfSeconds(exception.start);
    first = std::min(first, day);
    last = std::max(last, day);
  }
  SeriesSpan span{first - kSeriesSpanMarginDays, std::nullopt};
  // A series without end keeps lastDay empty, making the span open-ended.
  if (!series.noEnd) span.lastDay = last + kSeriesSpanMarginDays;
  return span;
}

std::optional<int64_t> SpanDayOfUtc(double utc) {
  const auto seconds = OleDateToSeconds(utc);
  // A date outside the OLE range yields no day rather than a wrong one.
  if (!seconds) return std::nullopt;
  return DayOfSeconds(*seconds);
}

}  // namespace mirelo::store
