#include "engine/core/time_zone_conversion.h"

namespace mirelo {
namespace {

constexpr int kLastWeek = 5;

// Whether daylight time is in force at `moment`, with both transitions given on the
// same clock as the moment. When daylight time starts later in the year than it ends
// (the southern hemisphere) it is in force around the turn of the year.
bool InDaylight(int64_t moment, int64_t daylightStart, int64_t standardStart) {
  if (daylightStart < standardStart) return daylightStart <= moment && moment < standardStart;
  return moment < standardStart || moment >= daylightStart;
}

// The two transitions of the moment's year on the clock of `moment`, shifted by the
// offsets that turn each from its own local time into that clock.
struct Transitions {
  int64_t daylightStart = 0;
  int64_t standardStart = 0;
};

std::optional<Transitions> TransitionsOfYear(const TimeZoneRule& rule, OleDate moment,
                                             int64_t daylightShiftMinutes,
                                             int64_t standardShiftMinutes) {
  const auto parts = SplitOleDate(moment);
  if (!parts) return std::nullopt;
  const auto daylight = TransitionDate(parts->year, rule.DaylightDate);
  const auto standard = TransitionDate(parts->year, rule.StandardDate);
  if (!daylight || !standard) return std::nullopt;
  const auto daylightSeconds = OleDateToSeconds(*daylight);
  const auto standardSeconds = OleDateToSeconds(*standard);
  if (!daylightSeconds || !standardSeconds) return std::nullopt;
  return Transitions{*daylightSeconds + daylightShiftMinutes * 60,
                     *standardSeconds + standardShiftMinutes * 60};
}

}  // namespace

bool IsValidTransition(const SystemTime& transition) {
  return transition.month >= 1 && transition.month <= 12 && transition.dayOfWeek <= 6 &&
         transition.day >= 1 && transition.day <= kLastWeek && transition.hour <= 23 &&
         transition.minute <= 59 && transition.second <= 59;
}

std::optional<OleDate> TransitionDate(int year, const SystemTime& transition) {
  if (!IsValidTransition(transition)) return std::nullopt;
  const auto firstOfMonth = MakeOleDate(year, transition.month, 1);
  if (!firstOfMonth) return std::nullopt;
  const int weekdayOfFirst = *OleDateWeekday(*firstOfMonth);
  const int wanted = transition.dayOfWeek;
  int day = wanted >= weekdayOfFirst ? wanted - weekdayOfFirst + 1 : wanted - weekdayOfFirst + 8;
  // Week 5 means the last such weekday: stop where another week would leave the month.
  const int lastDay = DaysInMonth(year, transition.month);
  for (int week = 2; week <= transition.day && day + 7 <= lastDay; ++week) day += 7;
  return MakeOleDate(year, transition.month, day, transition.hour, transition.minute,
                     transition.second);
}

OleDate LocalToUtc(const TimeZoneRule& rule, OleDate local) {
  int64_t offset = StandardOffsetMinutes(rule);
  if (HasDaylightTime(rule)) {
    if (rule.StandardDate.month == 0) {
      offset = DaylightOffsetMinutes(rule);
    } else if (const auto transitions = TransitionsOfYear(rule, local, 0, 0)) {
      if (InDaylight(*OleDateToSeconds(local), transitions->daylightStart,
                     transitions->standardStart))
        offset = DaylightOffsetMinutes(rule);
    }
  }
  return AddMinutes(local, offset);
}

OleDate UtcToLocal(const TimeZoneRule& rule, OleDate utc) {
  int64_t offset = StandardOffsetMinutes(rule);
  if (HasDaylightTime(rule)) {
    if (rule.StandardDate.month == 0) {
      offset = DaylightOffsetMinutes(rule);
    } else if (const auto transitions = TransitionsOfYear(rule, utc, StandardOffsetMinutes(rule),
                                                          DaylightOffsetMinutes(rule))) {
      if (InDaylight(*OleDateToSeconds(utc), transitions->daylightStart,
                     transitions->standardStart))
        offset = DaylightOffsetMinutes(rule);
    }
  }
  return AddMinutes(utc, -offset);
}

}  // namespace mirelo
