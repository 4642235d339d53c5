/*
 * Expands a recurring master into its occurrences. The constructor copies the pattern and zone,
 * takes the master's local time of day and its length, and collects non-deleted exceptions as
 * moved occurrences sorted by actual UTC start. OnDay answers for a single day. Cursor merges two
 * ordered streams, the pattern's days without exceptions and the sorted moved list, yielding
 * whichever starts earlier.
 */
#include "store/series.h"

#include <algorithm>

#include "engine/core/ole_date.h"
#include "engine/core/time_zone_conversion.h"
#include "store/recurrence_rules.h"

namespace mirelo::store {
namespace {

// A date outside the OLE range counts as 0 seconds instead of failing.
int64_t Seconds(double date) { return OleDateToSeconds(date).value_or(0); }

}  // namespace

Series::Series(const ItemRecord& master, const TimeZoneRule& zone)
    : pattern_(*master.recurrence), zone_(zone) {
  const int64_t start = ToLocal(master.startUtc);
  // The seconds past local midnight: for example, a start at 09:30 local time gives 34200.
  timeOfDay_ = start - DayOfSeconds(start) * kSecondsPerDay;
  // An all-day occurrence ends at midnight, which is 23 or 25 hours away across a
  // clock change: its length is one of the calendar, not of the clock.
  allDay_ = master.allDay;
  duration_ = allDay_ ? std::max<int64_t>(0, ToLocal(master.endUtc) - start)
                      : std::max<int64_t>(0, Seconds(master.endUtc) - Seconds(master.startUtc));
  // Exception times are local seconds of the item's zone, converted here once, with each entry
  // marked as changed.
  for (const auto& exception : pattern_.exceptions)
    if (!exception.deleted)
      moved_.push_back(
          {exception.originalStart, ToUtc(exception.start), ToUtc(exception.end), true});
  std::sort(moved_.begin(), moved_.end(), [](const Occurrence& a, const Occurrence& b) {
    return Seconds(a.startUtc) < Seconds(b.startUtc);
  });
}

double Series::ToUtc(int64_t localSeconds) const {
  return LocalToUtc(zone_, OleDateFromSeconds(localSeconds));
}

int64_t Series::ToLocal(double utc) const { return Seconds(UtcToLocal(zone_, utc)); }

Occurrence Series::Scheduled(int64_t day) const {
  // The scheduled wall-clock start in the item's zone; for example, day 45000 with timeOfDay 34200
  // gives 45000*86400+34200, which is then converted to UTC.
  const int64_t original = day * kSecondsPerDay + timeOfDay_;
  const double start = ToUtc(original);
  // An all-day end is converted from local time so it lands on local midnight; a timed end adds
  // the length in real seconds.
  return {original, start, allDay_ ? ToUtc(original + duration_) : AddSeconds(start, duration_),
          false};
}

const ExceptionRecord* Series::FindException(int64_t originalStart) const {
  const auto& list = pattern_.exceptions;
  // The binary search assumes the exceptions are sorted by originalStart; only an exact match is
  // returned.
  const auto it = std::lower_bound(
      list.begin(), list.end(), originalStart,
      [](const ExceptionRecord& e, int64_t value) { return e.originalStart < value; });
  return it != list.end() && it->originalStart == originalStart ? &*it : nullptr;
}

std::optional<Occurrence> Series::OnDay(int64_t day) const {
  if (!PatternFallsOn(pattern_, day)) return std::nullopt;
  Occurrence occurrence = Scheduled(day);
  if (const ExceptionRecord* exception = FindException(occurrence.originalStart)) {
    if (exception->deleted) return std::nullopt;
    // The exception's own local times replace the scheduled ones, while originalStart keeps the
    // scheduled slot.
    occurrence.startUtc = ToUtc(exception->start);
    occurrence.endUtc = ToUtc(exception->end);
    occurrence.changed = true;
  }
  return occurrence;
}

Series::Cursor::Cursor(const Series& series, double fromUtc) : series_(series) {
  const int64_t from = Seconds(fromUtc);
  // Starting from the local day before `fromUtc` gives the day's margin the walk promises.
  nextDay_ = DayOfSeconds(series.ToLocal(fromUtc)) - 1;
  AdvanceScheduled();
  // Skips moved occurrences that start more than a day before `from`; for example, with `from` at
  // 00:00 on day 100, those before 00:00 on day 99 are skipped.
  while (moved_ < series.moved_.size() &&
         Seconds(series.moved_[moved_].startUtc) < from - kSecondsPerDay)
    ++moved_;
}

void Series::Cursor::AdvanceScheduled() {
  const RecurrenceRecord& pattern = series_.pattern_;
  scheduled_.reset();
  while (auto day = NextPatternDay(pattern, nextDay_)) {
    // A day past endDay leaves scheduled_ empty, which ends that stream; a series without end
    // never stops here.
    if (!pattern.noEnd && *day > pattern.endDay) return;
    nextDay_ = *day + 1;
    Occurrence occurrence = series_.Scheduled(*day);
    // Deleted and moved occurrences leave the schedule; the moved ones come back
    // from the list of moved occurrences at their new place.
    if (series_.FindException(occurrence.originalStart)) continue;
    scheduled_ = occurrence;
    return;
  }
}

std::optional<Occurrence> Series::Cursor::Next() {
  const bool haveMoved = moved_ < series_.moved_.size();
  if (!scheduled_ && !haveMoved) return std::nullopt;
  // On equal starts the scheduled occurrence comes first, because the comparison is strict.
  if (haveMoved &&
      (!scheduled_ || Seconds(series_.moved_[moved_].startUtc) < Seconds(scheduled_->startUtc)))
    return series_.moved_[moved_++];
  Occurrence result = *scheduled_;
  AdvanceScheduled();
  return result;
}

}  // namespace mirelo::store
