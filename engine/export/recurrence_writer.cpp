#include "engine/export/recurrence_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/calendar_date_text.h"
#include "engine/core/calendar_version.h"
#include "engine/core/log.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/export/event_zone.h"

namespace mirelo {
namespace {

using outlook::RecurrenceType;

constexpr char kSource[] = "CvCalExport::WriteRecurrence";
constexpr char kWeekdays[] = "SUMOTUWETHFRSA";

std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The weekdays of a mask, Sunday first: "MO,WE,FR" in 2.0, " MO WE FR" in 1.0.
std::string WeekdayList(int32_t mask, bool ics) {
  std::string list;
  for (int day = 0; day < 7; ++day) {
    if (!((mask >> day) & 1)) continue;
    if (ics && !list.empty()) list += ',';
    if (!ics) list += ' ';
    list.append(kWeekdays + 2 * day, 2);
  }
  return list;
}

// Outlook puts a day of month that a month lacks on the month's last day; iCalendar
// would skip such months. Day 31 is therefore every month's last day; the 29th and
// 30th are the last of the days 28 to N that the month has.
std::string MonthDay(int32_t day) {
  if (day >= 31) return "BYMONTHDAY=-1";
  if (day <= 28) return Format("BYMONTHDAY=%d", day);
  std::string days = "BYMONTHDAY=28";
  for (int d = 29; d <= day; ++d) days += Format(",%d", d);
  return days + ";BYSETPOS=-1";
}

// The store counts the weeks of a series from Sunday; a reader without WKST counts
// them from Monday, and every other week of a series that includes Sunday would
// fall into the wrong week.
constexpr char kWeekStart[] = ";WKST=SU";

std::string ICalendarRule(outlook::RecurrencePattern& pattern) {
  const int32_t interval = pattern.Interval();
  const std::string count = pattern.NoEndDate() ? "" : Format(";COUNT=%d", pattern.Occurrences());
  const std::string every = Format(";INTERVAL=%d", interval < 1 ? 1 : interval);
  const std::string days = WeekdayList(pattern.DayOfWeekMask(), true);
  // An empty list is no rule part at all: without weekdays the series falls on
  // every day (daily) or on its first day's weekday (weekly), as readers do.
  const std::string byDay = days.empty() ? "" : ";BYDAY=" + days;
  const int32_t instance = pattern.Instance() == 5 ? -1 : pattern.Instance();
  const auto monthDay = [&] { return MonthDay(pattern.DayOfMonth()); };
  std::string rule;
  switch (pattern.RecurrenceType()) {
    case RecurrenceType::kDaily:
      rule = "FREQ=DAILY" + count + every;
      if (interval == 0) rule += byDay;
      break;
    case RecurrenceType::kWeekly:
      rule = std::string("FREQ=") + (interval != 0 || days.empty() ? "WEEKLY" : "DAILY") + count +
             every + byDay;
      break;
    case RecurrenceType::kMonthly: rule = "FREQ=MONTHLY" + count + every + ";" + monthDay(); break;
    case RecurrenceType::kMonthNth:
      rule = "FREQ=MONTHLY" + count + every + byDay + Format(";BYSETPOS=%d", instance);
      break;
    case RecurrenceType::kYearly:
      rule = "FREQ=YEARLY" + count + every + ";" + monthDay() +
             Format(";BYMONTH=%d", pattern.MonthOfYear());
      break;
    case RecurrenceType::kYearNth:
      rule = "FREQ=YEARLY" + count + every + byDay +
             Format(";BYMONTH=%d;BYSETPOS=%d", pattern.MonthOfYear(), instance);
      break;
    default: break;
  }
  return rule + kWeekStart;
}

// The weekdays of a mask moved by `shift` days, Saturday turning into Sunday.
int32_t ShiftedMask(int32_t mask, int shift) {
  int32_t shifted = 0;
  for (int day = 0; day < 7; ++day)
    if ((mask >> day) & 1) shifted |= 1 << (((day + shift) % 7 + 7) % 7);
  return shifted;
}

// vCalendar 1.0 says "the last" as "1-" (from the end): "5+" would be a fifth week
// that most months lack. A yearly pattern is a monthly one every 12 months from the
// first occurrence's month, which holds its interval too; few readers take a second
// rule after "YM1", and "YM1" alone ignores the interval.

std::string VCalendarRule(outlook::RecurrencePattern& pattern, int dayShift) {
  const int32_t interval = pattern.Interval();
  const int32_t every = interval < 1 ? 1 : interval;
  const RecurrenceType type = pattern.RecurrenceType();
  // A series written in another zone than its own falls on other days there. The
  // n-th weekday of a month and the days at a month's ends cannot move with it
  // exactly: such a series is refused before (VCalendarCanShift).
  const bool weekdays = type == RecurrenceType::kDaily || type == RecurrenceType::kWeekly;
  const int32_t mask = pattern.DayOfWeekMask();
  const std::string days = WeekdayList(weekdays ? ShiftedMask(mask, dayShift) : mask, false);
  const int32_t dayOfMonth = pattern.DayOfMonth() + dayShift;
  const std::string nth = pattern.Instance() == 5 ? "1-" : Format("%d+", pattern.Instance());
  // Day 31 is every month's last day, as Outlook keeps it in shorter months.
  const std::string monthDay = dayOfMonth >= 31 ? std::string("1-") : Format("%d", dayOfMonth);
  std::string main;
  switch (type) {
    case RecurrenceType::kDaily:
      main = interval != 0 || days.empty() ? Format("D%d", every) : "W1" + days;
      break;
    case RecurrenceType::kWeekly: main = Format("W%d", every) + days; break;
    case RecurrenceType::kMonthly: main = Format("MD%d ", every) + monthDay; break;
    case RecurrenceType::kMonthNth: main = Format("MP%d ", every) + nth + days; break;
    case RecurrenceType::kYearly: main = Format("MD%d ", 12 * every) + monthDay; break;
    case RecurrenceType::kYearNth: main = Format("MP%d ", 12 * every) + nth + days; break;
    default: break;
  }
  return main + (pattern.NoEndDate() ? std::string(" #0") : Format(" #%d", pattern.Occurrences()));
}

// The exception and added-date lists of a series. iCalendar writes a moved
// occurrence as an event of its own (with its end, which an added date would lose),
// so there only deleted occurrences are listed.
class ExceptionDates {
 public:
  ExceptionDates(outlook::RecurrencePattern& pattern, const EventZone* zone, bool ics, bool dates)
      : pattern_(pattern), zone_(zone), ics_(ics), dates_(dates) {}

  bool Collect() {
    const auto exceptions = pattern_.Exceptions();
    const int32_t count = exceptions ? exceptions->Count() : 0;
    const auto startTime = SplitOleDate(pattern_.StartTime());
    for (int32_t i = 1; i <= count; ++i) {
      const auto exception = exceptions->Item(i);
      const bool deleted = exception->Deleted();
      if (ics_ && !deleted) continue;
      const OleDate original = exception->OriginalDate();
      std::optional<OleDate> scheduled;
      if (dates_) {
        // An all-day occurrence is a day of the calendar as Outlook shows it.
        scheduled = original;
      } else if (zone_ && zone_->seriesRule) {
        scheduled = RuleOccurrence(original);
      } else if (zone_) {
        // The scheduled start as the zone's wall clock, deleted or not: the
        // pattern's time of day belongs to the item's zone, the original date to
        // the system's, and only the moment itself is right in both.
        scheduled = ShiftToZone(*zone_, original);
      } else if (const auto day = SplitOleDate(original); day && startTime) {
        scheduled =
            MakeOleDate(day->year, day->month, day->day, startTime->hour, startTime->minute);
      }
      if (!scheduled || !Add(excluded_, *scheduled)) return Fail(original);
      if (deleted) continue;
      const OleDate movedLocal = exception->GetAppointmentItem()->Start();
      // Only the occurrence's own start is excluded: the scheduled time on the day it
      // moved to belongs to another occurrence where the series falls on that day.
      const OleDate moved = zone_ ? ShiftToZone(*zone_, movedLocal) : movedLocal;
      if (!Add(added_, moved)) return Fail(movedLocal);
    }
    return true;
  }

  // EXDATE removes RDATE values as well: a time that a moved occurrence now holds
  // is not excluded, or readers would lose that occurrence with the one scheduled
  // there (moved to the next day at the same time, say).
  std::string Excluded() const {
    std::vector<std::string> excluded;
    for (const auto& value : excluded_)
      if (std::find(added_.begin(), added_.end(), value) == added_.end()) excluded.push_back(value);
    return Joined(excluded);
  }
  std::string Added() const { return Joined(added_); }
  bool HasAdded() const { return !added_.empty(); }

 private:
  // A series written in another zone than its own keeps, in readers, its first
  // start's time of day on every occurrence, also where its own zone and the file's
  // changed clocks on other dates: an exception names the occurrence a reader finds,
  // on the occurrence's day in its own zone moved as the rule's days were, or the
  // reader keeps it beside its new time.
  std::optional<OleDate> RuleOccurrence(OleDate original) const {
    EventZone own;
    own.rule = *zone_->seriesRule;
    const auto ownDay = SplitOleDate(ShiftToZone(own, original));
    const auto time = SplitOleDate(UtcToZone(*zone_, zone_->seriesStartUtc));
    if (!ownDay || !time) return std::nullopt;
    const auto day = MakeOleDate(ownDay->year, ownDay->month, ownDay->day, time->hour, time->minute,
                                 time->second);
    if (!day) return std::nullopt;
    return AddDays(*day, zone_->dayShift);
  }

  bool Add(std::vector<std::string>& list, OleDate value) {
    const auto text = dates_  ? FormatDate(value)
                      : zone_ ? FormatDateTime(value, zone_->utc)
                              : FormatDateTime(LocalToUtcSystem(value), true);
    if (!text) return false;
    if (std::find(list.begin(), list.end(), *text) == list.end()) list.push_back(*text);
    return true;
  }

  static bool Fail(OleDate date) {
    LogError(kSource, 0, "EXDATE: the date %f is outside the calendar", date);
    return false;
  }

  std::string Joined(const std::vector<std::string>& list) const {
    std::string text;
    for (const auto& value : list) {
      if (!text.empty()) text += ics_ ? ',' : ';';
      text += value;
    }
    return text;
  }

  outlook::RecurrencePattern& pattern_;
  const EventZone* zone_;
  bool ics_;
  bool dates_;  // the series is all-day and its DTSTART a date
  std::vector<std::string> excluded_, added_;
};

}  // namespace

bool VCalendarCanSay(outlook::RecurrencePattern& pattern) {
  const RecurrenceType type = pattern.RecurrenceType();
  if (type != RecurrenceType::kMonthNth && type != RecurrenceType::kYearNth) return true;
  // "The second Monday or Tuesday" is "MP1 2+ MO TU" in no reader: that is the
  // second Monday and the second Tuesday.
  const int32_t mask = pattern.DayOfWeekMask() & 0x7F;
  return (mask & (mask - 1)) == 0;
}

bool VCalendarCanSayDay(outlook::RecurrencePattern& pattern) {
  const RecurrenceType type = pattern.RecurrenceType();
  const bool yearly = type == RecurrenceType::kYearly;
  const int32_t day = pattern.DayOfMonth();
  // Day 31 is every month's last day ("1-"), and every month has the days up to 28.
  if ((type != RecurrenceType::kMonthly && !yearly) || day <= 28 || day >= 31) return true;
  const auto start = SplitOleDate(pattern.PatternStartDate());
  if (!start) return true;
  const int32_t step = std::max<int32_t>(pattern.Interval(), 1) * (yearly ? 12 : 1);
  int year = start->year;
  int month = yearly ? pattern.MonthOfYear() : start->month;
  // Months are counted from the pattern's start: when the day of its first month has
  // passed, the series starts an interval later.
  if (month < start->month ||
      (month == start->month && std::min(day, DaysInMonth(year, month)) < start->day)) {
    month += step;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
  }
  // Without an end a series meets every kind of February within 400 years.
  const auto end = SplitOleDate(pattern.PatternEndDate());
  const int lastYear = pattern.NoEndDate() || !end ? year + 400 : end->year;
  const int lastMonth = pattern.NoEndDate() || !end ? 12 : end->month;
  while (year < lastYear || (year == lastYear && month <= lastMonth)) {
    const int days = DaysInMonth(year, month);
    // An occurrence after the series' last day is none.
    if (year == lastYear && month == lastMonth && end && !pattern.NoEndDate() &&
        std::min(day, days) > end->day)
      break;
    if (days < day) return false;
    month += step;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
  }
  return true;
}

bool VCalendarCanShift(outlook::RecurrencePattern& pattern, int dayShift) {
  if (dayShift == 0) return true;
  switch (pattern.RecurrenceType()) {
    case RecurrenceType::kMonthly:
    case RecurrenceType::kYearly: {
      const int32_t day = pattern.DayOfMonth() + dayShift;
      return pattern.DayOfMonth() <= 28 && day >= 1 && day <= 28;
    }
    case RecurrenceType::kWeekly: {
      // Every n-th week the days of one week go together: a day moved over the end of
      // the week (Saturday to Sunday) would join the next week's and fall in other
      // weeks than the days it was with. One day a week has nothing to part from.
      const int32_t mask = pattern.DayOfWeekMask() & 0x7F;
      if (pattern.Interval() <= 1 || (mask & (mask - 1)) == 0) return true;
      for (int day = 0; day < 7; ++day)
        if ((mask >> day) & 1 && (day + dayShift < 0 || day + dayShift > 6)) return false;
      return true;
    }
    case RecurrenceType::kMonthNth:
    case RecurrenceType::kYearNth: return false;
    default: return true;
  }
}

bool WriteRecurrence(CalendarVersion version, outlook::RecurrencePattern& pattern, bool allDay,
                     const EventZone* zone, const std::string& zoneIdentifier,
                     std::string& buffer) {
  const bool ics = version == CalendarVersion::kICalendar20;
  buffer += "RRULE:" +
            (ics ? ICalendarRule(pattern) : VCalendarRule(pattern, zone ? zone->dayShift : 0)) +
            "\r\n";
  // The dates of an all-day series are dates, as its DTSTART is: a reader matches
  // exceptions to occurrences by value and type. A date has no zone.
  const bool dates = allDay && ics;
  ExceptionDates exceptions(pattern, dates ? nullptr : zone, ics, dates);
  if (!exceptions.Collect()) return false;
  const std::string excluded = exceptions.Excluded();
  std::string parameters = dates ? ";VALUE=DATE" : "";
  if (ics && zone && !dates) parameters += ";TZID=\"" + zoneIdentifier + "\"";
  if (!excluded.empty()) buffer += "EXDATE" + parameters + ":" + excluded + "\r\n";
  if (exceptions.HasAdded()) buffer += "RDATE" + parameters + ":" + exceptions.Added() + "\r\n";
  return true;
}

}  // namespace mirelo
