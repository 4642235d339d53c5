// `mirelo zones`: the zones the engines offer, in the order the import page lists
// them, and with --system the zone the tool runs in (which honours TZ natively).
#include <cstdio>

#include "cli/command.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_list.h"
#include "engine/core/time_zone_name.h"
#include "platform/time_zone.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// The standard offset east of UTC, "+05:30".
std::string StandardOffsetText(const TimeZoneRule& rule) {
  const int64_t east = -StandardOffsetMinutes(rule);
  const int64_t minutes = east < 0 ? -east : east;
  char text[32];
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", east < 0 ? '-' : '+',
                static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
  return text;
}

int PrintSystemZone(std::ostream& out, std::ostream& err) {
  TimeZoneRule rule;
  if (!GetSystemTimezone(rule)) {
    std::string problem;
    platform::SystemZoneInformation(&problem);
    err << "mirelo: zones: the system time zone cannot be read"
        << (problem.empty() ? "" : ": " + problem) << '\n';
    return kExitItemsFailed;
  }
  std::u16string name;
  // Zones of one rule are many (Berlin, Ceuta, Rome...): the system's own name picks
  // its entry of the list.
  if (const auto own = platform::SystemZoneName()) {
    std::vector<TimeZoneEntry> entries;
    if (GetAllTimezones(entries) == 0) {
      for (const auto& entry : entries)
        if (entry.keyName == platform::FromUtf8(*own) && SameTimezoneRules(entry.rule, rule))
          name = entry.displayName;
    }
  }
  if (name.empty() && FindTimezoneName(rule, name) != 0) name = GmtDisplayName(rule);
  out << platform::ToUtf8(name) << '\n';
  return kExitSuccess;
}

int RunZones(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.Has("system")) return PrintSystemZone(out, err);
  std::vector<TimeZoneEntry> entries;
  const int result = GetAllTimezones(entries);
  if (result != 0) {
    err << "mirelo: zones: the zone list cannot be read (error " << result << ")\n";
    return kExitItemsFailed;
  }
  for (const auto& entry : entries)
    out << StandardOffsetText(entry.rule) << "  " << platform::ToUtf8(entry.displayName) << '\n';
  return kExitSuccess;
}

}  // namespace

Command ZonesCommand() {
  return Command{"zones",
                 "list the time zones with their standard offsets",
                 {{"system", false, "print the name of the system's own zone"}},
                 false,
                 RunZones};
}

}  // namespace mirelo::cli
