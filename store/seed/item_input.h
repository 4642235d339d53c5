#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/appointment_values.h"
#include "engine/core/outlook/recurrence_type.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo::store {

// The zone an item carries, stored as it is: the item's times stay the instants given.
struct TimeZoneInput {
  std::u16string name;
  TimeZoneRule rule;
};

// What a changed occurrence holds other than its series; nullopt: as the series.
struct OccurrenceInput {
  std::optional<std::u16string> subject, location, body;
  bool changesReminder = false;
  std::optional<int32_t> reminderMinutes;  // with changesReminder; nullopt: no reminder
  std::optional<outlook::BusyStatus> busyStatus;
};

// A deleted, moved or changed occurrence; times are system-local OLE dates.
struct ExceptionInput {
  double originalDate = 0;
  bool deleted = false;
  double start = 0;  // not deleted: its times, moved or not
  double end = 0;
  OccurrenceInput changes;
};

// A series as Outlook's pattern holds it. Fields left out (nullopt) keep what
// setting the type takes from the item's start.
struct RecurrenceInput {
  outlook::RecurrenceType type = outlook::RecurrenceType::kWeekly;
  std::optional<int32_t> interval, dayOfWeekMask, dayOfMonth, instance, monthOfYear;
  std::optional<double> patternStart;  // a local date
  std::optional<double> patternEnd;
  std::optional<int32_t> occurrences;
  bool noEnd = false;
  std::vector<ExceptionInput> exceptions;
};

struct PersonInput {
  int32_t type = 1;  // recipients: 1 required, 2 optional, 3 resource
  std::u16string address;
  std::u16string name;
};

// One appointment as `mirelo add --json` takes it, checked and ready to store.
// Times are system-local OLE dates.
struct ItemInput {
  std::u16string folder;  // empty: the default calendar
  std::u16string subject, body, location, resources, categories;
  double start = 0;
  double end = 0;
  bool allDay = false;
  std::optional<int32_t> reminderMinutes;
  outlook::Sensitivity sensitivity = outlook::Sensitivity::kNormal;
  outlook::Importance importance = outlook::Importance::kNormal;
  outlook::BusyStatus busyStatus = outlook::BusyStatus::kBusy;
  outlook::MeetingStatus meetingStatus = outlook::MeetingStatus::kNonMeeting;
  int32_t label = 0;
  std::optional<PersonInput> organizer;
  std::vector<PersonInput> recipients;
  std::optional<std::u16string> globalObjectId;
  std::optional<TimeZoneInput> timeZone;
  std::optional<RecurrenceInput> recurrence;
};

}  // namespace mirelo::store
