/*
 * Finds a display name for a zone rule, either the first match in the system's sorted zone list or
 * a GMT label built from its standard offset.
 */
#include "engine/core/time_zone_name.h"

#include <cstdio>

#include "engine/core/time_zone_list.h"
#include "platform/utf.h"

namespace mirelo {

int FindTimezoneName(const TimeZoneRule& rule, std::u16string& name) {
  name.clear();
  std::vector<TimeZoneEntry> entries;
  const int result = GetAllTimezones(entries);
  if (result != 0) return result;
  for (const auto& entry : entries) {
    if (SameTimezoneRules(entry.rule, rule)) {
      name = entry.displayName;
      return 0;
    }
  }
  return 1;
}

std::u16string GmtDisplayName(const TimeZoneRule& rule) {
  const int64_t offset = StandardOffsetMinutes(rule);
  const int64_t minutes = offset < 0 ? -offset : offset;
  char text[48];
  // The offset is what is added to local time to reach UTC, so a positive offset lies west and
  // prints a minus sign: 330 gives "(GMT-05:30)".
  std::snprintf(text, sizeof text, "(GMT%c%02lld:%02lld)", offset > 0 ? '-' : '+',
                static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
  return platform::FromUtf8(text);
}

}  // namespace mirelo
