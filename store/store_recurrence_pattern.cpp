/*
 * Reads and edits the recurrence pattern on a series master's record, and builds the default
 * weekly pattern for an appointment that is becoming recurring. Setters check their input where a
 * range applies. They then take the pattern through Change, which drops every exception, write the
 * field, and call Renew to work out the pattern's end again. Reads go through Pattern, which fails
 * once the master is no longer recurring. The pattern also hands out the exceptions, an occurrence
 * found by its actual start, and the master as an appointment.
 */
#include "store/store_recurrence_pattern.h"

#include "engine/core/ole_date.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "store/item_zone.h"
#include "store/recurrence_rules.h"
#include "store/series.h"
#include "store/series_master.h"
#include "store/store_appointment.h"
#include "store/store_occurrence.h"
#include "store/store_recurrence_exceptions.h"

namespace mirelo::store {
namespace {

void CheckRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high)
    throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
}

int64_t DayOfDate(double date) {
  const auto seconds = OleDateToSeconds(date);
  // A date must both convert to seconds and split into calendar parts, or it is rejected.
  if (!seconds || !SplitOleDate(date))
    throw outlook::ComError(outlook::kEInvalidArg, u"The date is not valid");
  return DayOfSeconds(*seconds);
}

// Day n becomes midnight of that day, given as an OLE date.
double DateOfDay(int64_t day) { return OleDateFromSeconds(day * kSecondsPerDay); }

}  // namespace

RecurrenceRecord DefaultPattern(const StoreContext& context, const ItemRecord& record) {
  RecurrenceRecord pattern;
  // The start day is taken in the item's own zone, so a start near midnight UTC can fall on the
  // next or previous local day.
  const int64_t start =
      OleDateToSeconds(UtcToLocal(ItemZone(context, record), record.startUtc)).value_or(0);
  pattern.type = outlook::RecurrenceType::kWeekly;
  pattern.startDay = DayOfSeconds(start);
  // Its first day must be one a pattern can name, or the series would list a start
  // that could not be given back.
  if (pattern.startDay > LastPatternDay())
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"A series cannot start after the last day a pattern can reach.");
  ApplyTypeDefaults(pattern, pattern.startDay);
  // A new pattern has no end.
  pattern.noEnd = true;
  return pattern;
}

const RecurrenceRecord& StoreRecurrencePattern::Pattern() const {
  const ItemRecord& record = master_->Record();
  if (!record.recurrence)
    throw outlook::ComError(outlook::kEFail, u"The item is no longer recurring.");
  return *record.recurrence;
}

RecurrenceRecord& StoreRecurrencePattern::Change() {
  // Pattern is called only so that a non-recurring master fails before Edit is taken.
  Pattern();
  RecurrenceRecord& pattern = *master_->Edit().recurrence;
  // Every pattern change drops every exception, even a change that sets a field to its current
  // value.
  pattern.exceptions.clear();
  return pattern;
}

void StoreRecurrencePattern::Renew() { RenewPatternEnd(*master_->Edit().recurrence); }

void StoreRecurrencePattern::SetRecurrenceType(outlook::RecurrenceType type) {
  if (!outlook::IsRecurrenceType(static_cast<int32_t>(type)))
    throw outlook::ComError(outlook::kEInvalidArg, u"The recurrence type is not valid");
  RecurrenceRecord& pattern = Change();
  pattern.type = type;
  ApplyTypeDefaults(pattern, pattern.startDay);
  Renew();
}

void StoreRecurrencePattern::SetInterval(int32_t value) {
  // Interval 0 is allowed; for a daily pattern it goes with the day mask for "every weekday".
  CheckRange(value, 0, 999);
  RecurrenceRecord& pattern = Change();
  pattern.interval = value;
  // Daily "every n days" and "every weekday" exclude each other.
  if (pattern.type == outlook::RecurrenceType::kDaily && value >= 1) pattern.dayOfWeekMask = 0;
  Renew();
}

void StoreRecurrencePattern::SetDayOfWeekMask(int32_t mask) {
  // 1 to 127 allows any non-empty set of the seven weekday bits.
  CheckRange(mask, 1, 127);
  RecurrenceRecord& pattern = Change();
  pattern.dayOfWeekMask = mask;
  // "every weekday": interval 0
  if (pattern.type == outlook::RecurrenceType::kDaily) pattern.interval = 0;
  Renew();
}

void StoreRecurrencePattern::SetDayOfMonth(int32_t day) {
  CheckRange(day, 1, 31);
  Change().dayOfMonth = day;
  Renew();
}

void StoreRecurrencePattern::SetInstance(int32_t instance) {
  CheckRange(instance, 1, 5);
  Change().instance = instance;
  Renew();
}

void StoreRecurrencePattern::SetMonthOfYear(int32_t month) {
  CheckRange(month, 1, 12);
  Change().monthOfYear = month;
  Renew();
}

double StoreRecurrencePattern::PatternStartDate() const { return DateOfDay(Pattern().startDay); }

void StoreRecurrencePattern::SetPatternStartDate(double date) {
  const int64_t day = DayOfDate(date);
  // Only the upper bound is checked, so the pattern can still list its own start.
  if (day > LastPatternDay())
    throw outlook::ComError(outlook::kEInvalidArg, u"The date is not valid");
  RecurrenceRecord& pattern = Change();
  pattern.startDay = day;
  Renew();
}

double StoreRecurrencePattern::PatternEndDate() const {
  const RecurrenceRecord& pattern = Pattern();
  // A pattern with no end reports the last day a pattern can reach.
  return DateOfDay(pattern.noEnd ? LastPatternDay() : pattern.endDay);
}

void StoreRecurrencePattern::SetPatternEndDate(double date) {
  const int64_t day = DayOfDate(date);
  // The count is worked out on a copy first, so a refused date leaves the pattern and its
  // exceptions untouched.
  RecurrenceRecord copy = Pattern();
  const int32_t count = CountPatternDays(copy, day);
  if (count < 1)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"The pattern end date occurs before its first occurrence.");
  RecurrenceRecord& pattern = Change();
  pattern.noEnd = false;
  // The end is stored as the number of occurrences up to that day, not as the day itself.
  pattern.occurrences = count;
  Renew();
}

double StoreRecurrencePattern::StartTime() const {
  Pattern();
  const ItemRecord& record = master_->Record();
  const int64_t start =
      OleDateToSeconds(UtcToLocal(ItemZone(master_->Context(), record), record.startUtc))
          .value_or(0);
  // This is the time of day: local start seconds minus the midnight of that day. Example: 9:30
  // gives 34200 seconds, returned as that offset from DateOfDay(0).
  return OleDateFromSeconds(start - DayOfSeconds(start) * kSecondsPerDay);
}

void StoreRecurrencePattern::SetOccurrences(int32_t count) {
  CheckRange(count, 1, INT32_MAX);
  RecurrenceRecord copy = Pattern();
  // No nth day means the count would run past the last day a pattern can reach. This is checked on
  // a copy, so a failure keeps the exceptions.
  if (!NthPatternDay(copy, count))
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"The series would end after the last date a pattern can reach.");
  RecurrenceRecord& pattern = Change();
  pattern.noEnd = false;
  pattern.occurrences = count;
  Renew();
}

void StoreRecurrencePattern::SetNoEndDate(bool value) {
  RecurrenceRecord& pattern = Change();
  // The occurrence count is left as it is when noEnd is set.
  pattern.noEnd = value;
  Renew();
}

std::shared_ptr<outlook::RecurrenceExceptions> StoreRecurrencePattern::Exceptions() {
  Pattern();
  return std::make_shared<StoreRecurrenceExceptions>(master_);
}

std::shared_ptr<outlook::AppointmentItem> StoreRecurrencePattern::GetOccurrence(double start) {
  Pattern();
  const ItemRecord& record = master_->Record();
  const Series series(record, ItemZone(master_->Context(), record));
  const double utc = LocalToUtcSystem(start);
  const auto wanted = OleDateToSeconds(utc);
  if (wanted) {
    // The occurrence whose actual start is `start`: a moved one is found at its new
    // place, as Outlook finds it.
    Series::Cursor cursor(series, utc);
    // The cursor starts at the wanted time and gives up a day past it. Only an exact match to the
    // second counts.
    while (const auto occurrence = cursor.Next()) {
      const auto at = OleDateToSeconds(occurrence->startUtc).value_or(0);
      if (at == *wanted) return std::make_shared<StoreOccurrence>(master_, *occurrence);
      if (at > *wanted + kSecondsPerDay) break;
    }
  }
  // An invalid date, or a start that misses every occurrence by even a second, ends here.
  throw outlook::ComError(outlook::kEFail, u"The series has no occurrence at this date and time.");
}

std::shared_ptr<outlook::AppointmentItem> StoreRecurrencePattern::Parent() {
  Pattern();
  // A new appointment handle over the same master core.
  return std::make_shared<StoreAppointment>(master_);
}

}  // namespace mirelo::store
