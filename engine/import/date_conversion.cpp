/*
 * Turns a calendar file's date text into an OleDate in one of three frames: the fields as written,
 * the system's local time, or a target zone's wall-clock time. Small helpers read fixed-width
 * digit fields, look keys up in the calendar's zone table and warn about keys it lacks. ToDate
 * checks the text with IsValidDate first, so the digit reads stay inside it.
 */
#include "engine/import/date_conversion.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/import/date_value.h"

namespace mirelo {
namespace {

// Reads `count` characters from `from` as a decimal number; every caller passes text IsValidDate
// accepted, so each character is a digit.
int Digits(std::string_view text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

void WarnUnknownKey(std::string_view key) {
  const std::string text(key);
  LogWarning("CvCalImport::ToDate", 0, "No(or bad) timezone with id = '%s'", text.c_str());
}

const TimeZoneRule* Find(const CalendarZones& zones, std::string_view key) {
  const auto found = zones.find(key);
  return found == zones.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<OleDate> ToDate(std::string_view text, std::optional<std::string_view> zoneKey,
                              DateFrame frame, std::optional<std::string_view> targetKey,
                              const CalendarZones& zones) {
  if (!IsValidDate(text)) return std::nullopt;
  // Valid texts have 8, 15 or 16 characters, so `timed` means 15 or 16 and reads time digits at 9,
  // 11 and 13: "...T093000" gives 9, 30 and 0.
  const bool utc = text.size() >= 16 && (text[15] == 'Z' || text[15] == 'z');
  const bool timed = text.size() >= 9;
  const auto date = MakeOleDate(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2),
                                timed ? Digits(text, 9, 2) : 0, timed ? Digits(text, 11, 2) : 0,
                                timed ? Digits(text, 13, 2) : 0);
  // MakeOleDate gives nothing for a day or time that does not exist.
  if (!date || frame == DateFrame::kAsWritten) return date;

  const bool keyed = zoneKey && !zoneKey->empty();
  if (frame == DateFrame::kSystemLocal) {
    if (utc) return UtcToLocalSystem(*date);
    if (!keyed) return date;
    const TimeZoneRule* rule = Find(zones, *zoneKey);
    if (!rule) {
      WarnUnknownKey(*zoneKey);
      return date;
    }
    return UtcToLocalSystem(LocalToUtc(*rule, *date));
  }

  OleDate universal = *date;
  if (!utc) {
    // A local time already in the target zone is returned unchanged: its fields are that zone's
    // wall clock.
    if (keyed && targetKey && *zoneKey == *targetKey) return date;
    const TimeZoneRule* rule = keyed ? Find(zones, *zoneKey) : nullptr;
    if (keyed && !rule) WarnUnknownKey(*zoneKey);
    universal = rule ? LocalToUtc(*rule, *date) : LocalToUtcSystem(*date);
  }
  // Without a target key, or with one the table lacks, the result falls back to system local time.
  if (!targetKey) return UtcToLocalSystem(universal);
  const TimeZoneRule* target = Find(zones, *targetKey);
  if (!target) {
    WarnUnknownKey(*targetKey);
    return UtcToLocalSystem(universal);
  }
  return UtcToLocal(*target, universal);
}

}  // namespace mirelo
