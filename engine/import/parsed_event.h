#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/appointment_values.h"
#include "engine/core/outlook/recurrence_type.h"

namespace mirelo {

// The key of the import's default zone in a calendar's zone table. It contains a
// byte that is not valid UTF-8 on its own, so no TZID of a file can equal it.
inline constexpr char kDefaultZoneKey[] =
    "60G721YGTA7B6\xD1"
    "1fEF2FFEC18CEC0E21";
// The key of the one zone a vCalendar 1.0 calendar describes with TZ and DAYLIGHT.
inline constexpr char kVCal10ZoneKey[] = "Timezone from vCal1.0";

// A recurrence rule as Outlook's pattern can hold it.
struct RecurrenceRule {
  std::optional<outlook::RecurrenceType> RecurrenceType;  // none: no usable rule
  int32_t Interval = -1;
  int32_t Occurrences = -1;  // -1 not given, 0 no end, n > 0 a count
  int32_t Instance = 0;      // 1-4 first to fourth, 5 last, 0 none
  std::string PatternEndDate;
  int32_t DayOfWeekMask = 0;
  int32_t DayOfMonth = 0;
  int32_t MonthOfYear = 0;
};

struct ExDate {
  std::string date;  // as written
  std::string zoneKey;
};

struct RDate {
  std::string date;  // as written; a period's start
  std::string zoneKey;
  std::string periodEnd;       // a period's end as written, or empty
  std::string periodDuration;  // a period's duration as written, or empty
};

// One VEVENT as the parser read it: texts decoded to Unicode, dates as written with the
// key of their zone. The initial values are those of an event without the property.
struct ParsedEvent {
  outlook::Sensitivity Sensitivity = outlook::Sensitivity::kNormal;
  outlook::Importance Importance = outlook::Importance::kNormal;
  outlook::BusyStatus BusyStatus = outlook::BusyStatus::kBusy;
  std::optional<std::u16string> OrganizerAddress;
  std::vector<std::u16string> Attendees;
  std::u16string Categories;  // joined with the user's list separator
  std::optional<std::u16string> Description;
  std::optional<std::u16string> Summary;
  std::string AlarmTime;    // an absolute alarm as written
  int32_t AlarmOffset = 1;  // minutes from the start; above 0 means no relative alarm
  std::string StartValue;
  std::string StartTzid;
  std::string EndValue;
  std::string EndTzid;
  int32_t Duration = -1;  // minutes; -1 none
  std::optional<std::u16string> Location;
  std::optional<std::u16string> Resources;
  std::string Uid;
  RecurrenceRule Rule;
  std::vector<ExDate> ExDates;
  std::vector<RDate> RDates;
  // An iCalendar override: the start, as written, of the occurrence of the series
  // with the same UID that this event changes, and that date's zone key.
  std::string RecurrenceId;
  std::string RecurrenceIdTzid;
  bool Cancelled = false;  // STATUS:CANCELLED
};

}  // namespace mirelo
