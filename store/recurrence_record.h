#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/outlook/appointment_values.h"
#include "engine/core/outlook/recurrence_type.h"

namespace mirelo::store {

// Times of a series are wall-clock times of the item's own zone (its zone property,
// else the system zone), as linear seconds since 1899-12-30 00:00 and day numbers
// (days since that date): occurrences keep their wall-clock time across daylight
// saving changes, and putting another zone on the item (which keeps its wall-clock
// times) leaves all of this untouched.

// What a changed occurrence holds of its own. Unset is "as the series": a later
// change of the series reaches the occurrence, as in Outlook.
struct OccurrenceFields {
  std::optional<std::u16string> subject;
  std::optional<std::u16string> location;
  std::optional<std::u16string> body;
  std::optional<bool> reminderSet;
  std::optional<int32_t> reminderMinutes;
  std::optional<outlook::BusyStatus> busyStatus;
  bool operator==(const OccurrenceFields&) const = default;
};

// A deleted, moved or changed occurrence, keyed by its scheduled start.
struct ExceptionRecord {
  int64_t originalStart = 0;
  bool deleted = false;
  int64_t start = 0;  // not deleted: its start and end, moved or not
  int64_t end = 0;
  OccurrenceFields fields;
  bool operator==(const ExceptionRecord&) const = default;
};

struct RecurrenceRecord {
  outlook::RecurrenceType type = outlook::RecurrenceType::kWeekly;
  int32_t interval = 1;
  int32_t dayOfWeekMask = 0;  // bit 1 Sunday ... bit 64 Saturday
  int32_t dayOfMonth = 0;
  int32_t instance = 0;  // 1-4, 5 = last
  int32_t monthOfYear = 0;
  int64_t startDay = 0;  // the pattern's first day
  int64_t endDay = 0;    // the last occurrence's day (when there is an end)
  int32_t occurrences = 10;
  bool noEnd = true;
  std::vector<ExceptionRecord> exceptions;  // ordered by originalStart
  bool operator==(const RecurrenceRecord&) const = default;
};

}  // namespace mirelo::store
