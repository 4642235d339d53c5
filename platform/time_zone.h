#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/registry.h"

namespace platform {

// Where Windows lists the zones it knows, under HKEY_LOCAL_MACHINE: one subkey per
// zone with "Display", "Std", "Dlt", "TZI" and (on older systems) "Index".
inline constexpr char16_t kTimeZoneListPath[] =
    u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";

// A yearly transition in Windows' SYSTEMTIME shape (month 0: none; day is the week
// of the month, 5 the last).
struct ZoneTransition {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t dayOfWeek = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
  bool operator==(const ZoneTransition&) const = default;
};

// The rule part of Windows' TIME_ZONE_INFORMATION, which the registry's "TZI" value
// holds as 44 little-endian bytes.
struct ZoneInformation {
  int32_t bias = 0;
  int32_t standardBias = 0;
  int32_t daylightBias = 0;
  ZoneTransition standardDate;
  ZoneTransition daylightDate;
  bool operator==(const ZoneInformation&) const = default;
};

// A transition's 16-byte little-endian image, the same in the "TZI" value and in the
// zone rule Outlook keeps on an appointment. GetTransition reads at an offset the
// caller has checked against the buffer's length.
inline constexpr size_t kZoneTransitionSize = 16;
void PutTransition(std::string& out, const ZoneTransition& transition);
ZoneTransition GetTransition(std::string_view bytes, size_t offset);

inline constexpr size_t kTziSize = 44;
std::string TziImage(const ZoneInformation& zone);
// nullopt unless exactly 44 bytes are given.
std::optional<ZoneInformation> ParseTzi(std::string_view bytes);

// Opens the zone list for reading (kTimeZoneListPath under HKEY_LOCAL_MACHINE).
// Windows keeps that key itself. Natively the key lives in the in-memory registry:
// when nothing has put it there yet, it is built from tzdata (the zones of
// zone1970.tab under $TZDIR or /usr/share/zoneinfo, each from the POSIX rule at the
// end of its file; display names "(UTC+01:00) Europe/Berlin"; no "Index"). Zones
// that cannot be expressed as a Windows rule are left out, each with a line in
// `skipped` saying why. A key that cannot be opened is closed, with the reason in
// `error`.
RegistryKey OpenTimeZoneList(std::error_code& error, std::vector<std::string>* skipped = nullptr);

// The zone tzdata keeps under an IANA name: natively the POSIX rule at the end of
// that name's file under $TZDIR or /usr/share/zoneinfo, so that zones zone1970.tab
// leaves out (links such as "Europe/Amsterdam" or "US/Eastern") are found too.
// nullopt for a name that is no zone file or whose rule no Windows record holds,
// and always on Windows, which keeps no tzdata.
std::optional<ZoneInformation> TzdataZoneInformation(std::string_view name);

// The zone the system runs in: GetTimeZoneInformation on Windows; natively the zone
// named by TZ (a zone name, ":name", a file path or a POSIX TZ string), else
// /etc/localtime, UTC when neither exists. nullopt when the system has no valid zone
// or (natively) one that no Windows rule expresses; `problem` then says why.
// Natively TZ is read once and again after SetEnvironmentValue changed the
// environment (see EnvironmentChanges).
std::optional<ZoneInformation> SystemZoneInformation(std::string* problem = nullptr);

// The name of the zone the system runs in, as the zone list names its key: Windows'
// time-zone key name; natively the tz database name of TZ (a name, ":name" or a path
// into the zone directory), else of the file /etc/localtime links to. nullopt where
// the system names no zone (a POSIX TZ string, a copied /etc/localtime): several
// zones share a rule, and the rule alone would name any of them.
std::optional<std::string> SystemZoneName();

}  // namespace platform
