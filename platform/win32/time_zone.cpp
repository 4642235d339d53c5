/*
 * Supplies the Windows side of time zone lookup. The zone list is the registry key at
 * kTimeZoneListPath, and tzdata lookup always yields nothing. The current zone comes from
 * GetTimeZoneInformation as biases and transition dates, and SystemZoneName gives its registry key
 * name in UTF-8.
 */
#include "platform/time_zone.h"

#include <windows.h>

#include <string>

#include "platform/utf.h"

namespace platform {
namespace {

// Copies the fields in order; when wYear is zero, the date is a yearly rule in which wDay picks
// the week of the month.
ZoneTransition FromSystemTime(const SYSTEMTIME& time) {
  return ZoneTransition{time.wYear, time.wMonth,  time.wDayOfWeek, time.wDay,
                        time.wHour, time.wMinute, time.wSecond,    time.wMilliseconds};
}

}  // namespace

RegistryKey OpenTimeZoneList(std::error_code& error, std::vector<std::string>*) {
  return RegistryKey::Open(RegistryRoot::LocalMachine, kTimeZoneListPath, kKeyRead, error);
}

std::optional<ZoneInformation> TzdataZoneInformation(std::string_view) { return std::nullopt; }

std::optional<ZoneInformation> SystemZoneInformation(std::string* problem) {
  TIME_ZONE_INFORMATION information{};
  // TIME_ZONE_ID_INVALID is the only failure; the unknown, standard and daylight results all carry
  // usable data.
  if (GetTimeZoneInformation(&information) == TIME_ZONE_ID_INVALID) {
    if (problem)
      *problem = "GetTimeZoneInformation failed (error " + std::to_string(GetLastError()) + ")";
    return std::nullopt;
  }
  ZoneInformation zone;
  // Biases are minutes added to local time to get UTC, so a zone one hour east of UTC has -60.
  zone.bias = information.Bias;
  zone.standardBias = information.StandardBias;
  zone.daylightBias = information.DaylightBias;
  zone.standardDate = FromSystemTime(information.StandardDate);
  zone.daylightDate = FromSystemTime(information.DaylightDate);
  return zone;
}

std::optional<std::string> SystemZoneName() {
  DYNAMIC_TIME_ZONE_INFORMATION information{};
  // An empty key name counts as no name.
  if (GetDynamicTimeZoneInformation(&information) == TIME_ZONE_ID_INVALID ||
      information.TimeZoneKeyName[0] == L'\0')
    return std::nullopt;
  std::u16string name;
  // WCHAR holds UTF-16 units on Windows, so the units are copied one by one before conversion to
  // UTF-8.
  for (const WCHAR* c = information.TimeZoneKeyName; *c; ++c) name += static_cast<char16_t>(*c);
  return ToUtf8(name);
}

}  // namespace platform
