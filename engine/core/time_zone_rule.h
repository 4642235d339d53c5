#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time_zone.h"

namespace mirelo {

// One yearly transition of a zone in Windows' SYSTEMTIME shape, the same record the
// platform reads from the system. As a rule: month 1-12 (0 when the zone has no such
// transition), day of week 0-6 (Sunday 0), day the week of the month 1-5 where 5 is
// the last such weekday; year and milliseconds unused. The time of day is in the
// local time in force before the change.
using SystemTime = platform::ZoneTransition;

// A zone's rule exactly as Outlook keeps it on an appointment (the 48-byte time-zone
// structure of the calendar property set, also the settings value of the import
// zone). UTC = local time + Bias + StandardBias outside daylight time, + Bias +
// DaylightBias during it. Field names follow the Windows record.
struct TimeZoneRule {
  int32_t Bias = 0;
  int32_t StandardBias = 0;
  int32_t DaylightBias = 0;
  uint16_t StandardYear = 0;
  SystemTime StandardDate;
  uint16_t DaylightYear = 0;
  SystemTime DaylightDate;
  bool operator==(const TimeZoneRule&) const = default;
};

inline constexpr size_t kTimeZoneRuleSize = 48;

// The little-endian image, written field by field (never the struct's memory).
std::string SerializeTimeZoneRule(const TimeZoneRule& rule);
// Reads the first 48 bytes; longer images are accepted as Outlook writes some with a
// tail. nullopt when fewer than 48 bytes are given.
std::optional<TimeZoneRule> ParseTimeZoneRule(std::string_view bytes);

// Same zone: the same total offsets outside and during daylight time and the same
// two transitions (every field). How the offset is split between Bias and
// StandardBias, and the year fields, do not matter.
bool SameTimezoneRules(const TimeZoneRule& a, const TimeZoneRule& b);

// The offset in minutes added to local time to reach UTC, outside and during
// daylight time; 64-bit so that no stored value can overflow the sum.
int64_t StandardOffsetMinutes(const TimeZoneRule& rule);
int64_t DaylightOffsetMinutes(const TimeZoneRule& rule);

// The rule of a zone as the system reports it (both year fields 0).
TimeZoneRule RuleFromZoneInformation(const platform::ZoneInformation& zone);

// True when the rule has daylight time at all (DaylightDate's month is not 0).
bool HasDaylightTime(const TimeZoneRule& rule);

}  // namespace mirelo
