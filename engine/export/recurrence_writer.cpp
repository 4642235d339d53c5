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
#include "platform/registry.h"

namespace mirelo {
namespace {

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
// would skip such months. From the 29th on the day is therefore the last of the
// days 28 to N that the month has.
std::string MonthDay(int32_t day) {
  if (day <= 28) return Format("BYMONTHDAY=%d", day);
  std::string days = "BYMONTHDAY=28";
  for (int d = 29; d <= day; ++d) days += Format(",%d", d);
  return days;
}

std::string ICalendarRule(outlook::RecurrencePattern& pattern, std::optional<int> firstDayOfWeek) {
  const int32_t interval = pattern.Interval();
  const std::string count = pattern.NoEndDate() ? "" : Format(";COUNT=%d", pattern.Occurrences());
  const std::string every = Format(";INTERVAL=%d", interval < 1 ? 1 : interval);
  const std::string days = WeekdayList(pattern.DayOfWeekMask(), true);
  const int32_t instance = pattern.Instance() == 5 ? -1 : pattern.Instance();
  // A clamped day of month picks the last of its candidates.
  const auto monthDay = [&] { return MonthDay(pattern.DayOfMonth()); };
  const auto lastOf = [&] { return pattern.DayOfMonth() > 28 ? std::string(";BYSETPOS=-1") : ""; };
  std::string rule;
  switch (pattern.RecurrenceType()) {
    case 0:
      rule = "FREQ=DAILY" + count + every;
      if (interval == 0) rule += ";BYDAY=" + days;
      break;
    case 1:
      rule = std::string("FREQ=") + (interval != 0 ? "WEEKLY" : "DAILY") + count + every +
             ";BYDAY=" + days;
      break;
    case 2: rule = "FREQ=MONTHLY" + count + every + ";" + monthDay() + lastOf(); break;
    case 3:
      rule = "FREQ=MONTHLY" + count + every + ";BYDAY=" + days + Format(";BYSETPOS=%d", instance);
      break;
    case 5:
      rule = "FREQ=YEARLY" + count + ";INTERVAL=1;" + monthDay() +
             Format(";BYMONTH=%d", pattern.MonthOfYear()) + lastOf();
      break;
    case 6:
      rule = "FREQ=YEARLY" + count + ";INTERVAL=1;BYDAY=" + days +
             Format(";BYMONTH=%d;BYSETPOS=%d", pattern.MonthOfYear(), instance);
      break;
    default: break;
  }
  if (firstDayOfWeek) rule += ";WKST=" + std::string(kWeekdays + 2 * *firstDayOfWeek, 2);
  return rule;
}

std::string VCalendarRule(outlook::RecurrencePattern& pattern) {
  const int32_t interval = pattern.Interval();
  const int32_t every = interval < 1 ? 1 : interval;
  const std::string days = WeekdayList(pattern.DayOfWeekMask(), false);
  const int32_t instance = pattern.Instance();
  std::string main, second;
  switch (pattern.RecurrenceType()) {
    case 0: main = interval != 0 ? Format("D%d", interval) : "W1" + days; break;
    case 1: main = Format("W%d", every) + days; break;
    case 2: main = Format("MD%d %d", every, pattern.DayOfMonth()); break;
    case 3: main = Format("MP%d %d+", every, instance) + days; break;
    case 5:
      main = Format("YM1 %d", pattern.MonthOfYear());
      second = Format("MD1 %d", pattern.DayOfMonth());
      break;
    case 6:
      main = Format("YM1 %d", pattern.MonthOfYear());
      second = Format("MP1 %d+", instance) + days;
      break;
    default: break;
  }
  main += pattern.NoEndDate() ? std::string(" #0") : Format(" #%d", pattern.Occurrences());
  return second.empty() ? main : main + " " + second;
}

// The exception and added-date lists of a series.
class ExceptionDates {
 public:
  ExceptionDates(outlook::RecurrencePattern& pattern, const EventZone* zone, bool dates)
      : pattern_(pattern), zone_(zone), dates_(dates) {}

  bool Collect() {
    const auto exceptions = pattern_.Exceptions();
    const int32_t count = exceptions ? exceptions->Count() : 0;
    const auto startTime = SplitOleDate(pattern_.StartTime());
    for (int32_t i = 1; i <= count; ++i) {
      const auto exception = exceptions->Item(i);
      const bool deleted = exception->Deleted();
      const OleDate original = exception->OriginalDate();
      std::optional<OleDate> scheduled;
      if (zone_) {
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
      const OleDate moved = zone_ ? ShiftToZone(*zone_, movedLocal) : movedLocal;
      if (!Add(added_, moved)) return Fail(movedLocal);
      const auto at = SplitOleDate(*scheduled);
      const auto to = SplitOleDate(moved);
      if (!at || !to || (at->year == to->year && at->month == to->month && at->day == to->day))
        continue;
      // The scheduled time on the day the occurrence moved to is excluded as well.
      const auto extra = MakeOleDate(to->year, to->month, to->day, at->hour, at->minute);
      if (!extra || !Add(excluded_, *extra)) return Fail(moved);
    }
    return true;
  }

  // EXDATE removes RDATE values as well: a time that a moved occurrence now holds
  // is not excluded, or readers would lose that occurrence with the one scheduled
  // there (moved to the next day at the same time, say).
  std::string Excluded(bool ics) const {
    std::vector<std::string> excluded;
    for (const auto& value : excluded_)
      if (std::find(added_.begin(), added_.end(), value) == added_.end()) excluded.push_back(value);
    return Joined(excluded, ics);
  }
  std::string Added(bool ics) const { return Joined(added_, ics); }
  bool HasAdded() const { return !added_.empty(); }

 private:
  bool Add(std::vector<std::string>& list, OleDate value) {
    const auto text = dates_  ? FormatDate(value)
                      : zone_ ? FormatDateTime(value, false)
                              : FormatDateTime(LocalToUtcSystem(value), true);
    if (!text) return false;
    if (std::find(list.begin(), list.end(), *text) == list.end()) list.push_back(*text);
    return true;
  }

  static bool Fail(OleDate date) {
    LogError(kSource, 0, "EXDATE: the date %f is outside the calendar", date);
    return false;
  }

  static std::string Joined(const std::vector<std::string>& list, bool ics) {
    std::string text;
    for (const auto& value : list) {
      if (!text.empty()) text += ics ? ',' : ';';
      text += value;
    }
    return text;
  }

  outlook::RecurrencePattern& pattern_;
  const EventZone* zone_;
  bool dates_;  // the series is all-day and its DTSTART a date
  std::vector<std::string> excluded_, added_;
};

}  // namespace

std::optional<int> ReadFirstDayOfWeek(int32_t outlookVersion) {
  const std::string path = "Software\\Microsoft\\Office\\" + std::to_string(outlookVersion) +
                           ".0\\Outlook\\Options\\Calendar";
  // Without the option, for whatever reason, the week starts as the reader's does.
  std::error_code error;
  const auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser,
                                               std::u16string(path.begin(), path.end()),
                                               platform::kKeyQueryValue, error);
  if (!key.IsOpen()) return std::nullopt;
  const auto value = key.ReadDword(u"FirstDOW", error);
  if (!value || *value >= 7) return std::nullopt;
  return static_cast<int>(*value);
}

bool WriteRecurrence(int32_t version, outlook::RecurrencePattern& pattern, bool allDay,
                     const EventZone* zone, const std::string& zoneIdentifier,
                     std::optional<int> firstDayOfWeek, std::string& buffer) {
  const bool ics = version == kICalendar20;
  buffer +=
      "RRULE:" + (ics ? ICalendarRule(pattern, firstDayOfWeek) : VCalendarRule(pattern)) + "\r\n";
  // The dates of an all-day series are dates, as its DTSTART is: a reader matches
  // exceptions to occurrences by value and type.
  ExceptionDates dates(pattern, zone, allDay && ics);
  if (!dates.Collect()) return false;
  const std::string excluded = dates.Excluded(ics);
  std::string parameters = allDay && ics ? ";VALUE=DATE" : "";
  if (ics && zone) parameters += ";TZID=\"" + zoneIdentifier + "\"";
  if (!excluded.empty()) buffer += "EXDATE" + parameters + ":" + excluded + "\r\n";
  if (dates.HasAdded()) buffer += "RDATE" + parameters + ":" + dates.Added(ics) + "\r\n";
  return true;
}

}  // namespace mirelo
