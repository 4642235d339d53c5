// Natively the zones come from tzdata: each zone file ends with the POSIX rule for
// its present-day times, which is exactly what a Windows zone rule can hold.
#include "platform/time_zone.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/environment.h"
#include "platform/posix/posix_tz.h"
#include "platform/posix/small_file.h"
#include "platform/posix/tzif.h"
#include "platform/posix/zone_table.h"
#include "platform/utf.h"

namespace platform {
namespace {

// Real zone files are a few kilobytes and the table some tens.
constexpr size_t kZoneFileLimit = 256 * 1024;
constexpr size_t kZoneTableLimit = 1024 * 1024;

std::filesystem::path ZoneDirectory() {
  const auto directory = EnvironmentValue("TZDIR");
  return directory && !directory->empty() ? std::filesystem::path(*directory)
                                          : std::filesystem::path("/usr/share/zoneinfo");
}

std::optional<posix::PosixZone> ZoneFromFile(const std::filesystem::path& path,
                                             std::string* problem) {
  const auto contents = posix::ReadSmallFile(path, kZoneFileLimit, problem);
  if (!contents) return std::nullopt;
  std::string why;
  const auto footer = posix::TzifFooter(*contents, &why);
  if (!footer) {
    *problem = path.string() + ": " + why;
    return std::nullopt;
  }
  auto zone = posix::ParsePosixTz(*footer, &why);
  if (!zone) *problem = path.string() + ": " + why;
  return zone;
}

// "(UTC+05:30) Asia/Kolkata", by the standard offset.
std::string DisplayName(const ZoneInformation& rule, const std::string& name) {
  const int64_t east = -(int64_t{rule.bias} + rule.standardBias);
  const int64_t minutes = east < 0 ? -east : east;
  char offset[48];
  std::snprintf(offset, sizeof offset, "(UTC%c%02lld:%02lld) ", east < 0 ? '-' : '+',
                static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
  return offset + name;
}

void BuildTimeZoneList(std::vector<std::string>* skipped) {
  auto note = [&](std::string line) {
    if (skipped) skipped->push_back(std::move(line));
  };
  const auto directory = ZoneDirectory();
  std::string problem;
  const auto table = posix::ReadSmallFile(directory / "zone1970.tab", kZoneTableLimit, &problem);
  if (!table) {
    note("no zone list: " + problem);
    return;
  }
  for (const auto& name : posix::ParseZoneTable(*table)) {
    const auto zone = ZoneFromFile(directory / name, &problem);
    if (!zone) {
      note("zone " + name + " skipped: " + problem);
      continue;
    }
    // The in-memory registry takes every write; a zone it refused would show as an
    // incomplete zone when the list is read.
    std::error_code ignored;
    const auto key = RegistryKey::Create(RegistryRoot::LocalMachine,
                                         std::u16string(kTimeZoneListPath) + u"\\" + FromUtf8(name),
                                         kKeyWrite, ignored);
    key.WriteString(u"Display", FromUtf8(DisplayName(zone->rule, name)));
    key.WriteString(u"Std", FromUtf8(zone->standardName));
    key.WriteString(u"Dlt", FromUtf8(zone->daylightName));
    key.WriteBinary(u"TZI", TziImage(zone->rule));
  }
}

std::optional<ZoneInformation> ReadSystemZone(const std::optional<std::string>& tz,
                                              std::string* problem) {
  const ZoneInformation utc;
  std::optional<posix::PosixZone> zone;
  std::error_code error;
  if (!tz) {
    // Without TZ and /etc/localtime the C library runs in UTC; so do we.
    if (!std::filesystem::exists("/etc/localtime", error)) return utc;
    zone = ZoneFromFile("/etc/localtime", problem);
  } else if (tz->empty()) {
    return utc;
  } else {
    std::string_view value = *tz;
    const bool fileOnly = value.front() == ':';
    if (fileOnly) value.remove_prefix(1);
    const auto named = ZoneDirectory() / std::string(value);
    if (!value.empty() && value.front() == '/') {
      zone = ZoneFromFile(std::string(value), problem);
    } else if (posix::IsSafeZoneName(value) && std::filesystem::is_regular_file(named, error)) {
      zone = ZoneFromFile(named, problem);
    } else if (fileOnly) {
      *problem = "TZ '" + *tz + "' names no zone file";
    } else {
      std::string why;
      zone = posix::ParsePosixTz(value, &why);
      if (!zone) *problem = "TZ '" + *tz + "' names no zone file, and " + why;
    }
  }
  if (!zone) return std::nullopt;
  return zone->rule;
}

}  // namespace

RegistryKey OpenTimeZoneList(std::error_code& error, std::vector<std::string>* skipped) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  auto key = RegistryKey::Open(RegistryRoot::LocalMachine, kTimeZoneListPath, kKeyRead, error);
  // The list is built once per registry: tests that fill the key themselves keep theirs.
  if (!key.IsOpen() && error == RegistryError::kFileNotFound) {
    BuildTimeZoneList(skipped);
    key = RegistryKey::Open(RegistryRoot::LocalMachine, kTimeZoneListPath, kKeyRead, error);
  }
  return key;
}

std::optional<ZoneInformation> TzdataZoneInformation(std::string_view name) {
  if (!posix::IsSafeZoneName(name)) return std::nullopt;
  const auto path = ZoneDirectory() / std::string(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::string problem;
  const auto zone = ZoneFromFile(path, &problem);
  if (!zone) return std::nullopt;
  return zone->rule;
}

std::optional<ZoneInformation> SystemZoneInformation(std::string* problem) {
  // Conversions ask for the system zone date by date; the files are read again only
  // when TZ or TZDIR changed, which SetEnvironmentValue tells.
  struct Cached {
    uint64_t changes = 0;
    std::optional<std::string> tz, tzdir;
    std::optional<ZoneInformation> zone;
    std::string problem;
  };
  static std::mutex mutex;
  static std::optional<Cached> cached;
  std::lock_guard lock(mutex);
  // A conversion asks for every date: the environment is looked at again only after
  // it changed.
  const uint64_t changes = EnvironmentChanges();
  if (cached && cached->changes == changes) {
    if (!cached->zone && problem) *problem = cached->problem;
    return cached->zone;
  }
  const char* tz = std::getenv("TZ");
  const char* tzdir = std::getenv("TZDIR");
  const auto same = [](const std::optional<std::string>& kept, const char* now) {
    return now ? kept && *kept == now : !kept;
  };
  if (!cached || !same(cached->tz, tz) || !same(cached->tzdir, tzdir)) {
    const auto text = [](const char* value) {
      return value ? std::optional<std::string>(value) : std::nullopt;
    };
    Cached fresh{changes, text(tz), text(tzdir), std::nullopt, {}};
    fresh.zone = ReadSystemZone(fresh.tz, &fresh.problem);
    cached = std::move(fresh);
  }
  cached->changes = changes;
  if (!cached->zone && problem) *problem = cached->problem;
  return cached->zone;
}

std::optional<std::string> SystemZoneName() {
  const auto tz = EnvironmentValue("TZ");
  std::string value;
  if (tz) {
    value = *tz;
    if (!value.empty() && value.front() == ':') value.erase(0, 1);
  } else {
    std::error_code error;
    value = std::filesystem::read_symlink("/etc/localtime", error).string();
    if (error) return std::nullopt;
  }
  // A path names its zone by what follows the zone directory.
  const std::string directory = ZoneDirectory().string() + "/";
  constexpr std::string_view kMarker = "zoneinfo/";
  if (value.starts_with(directory)) {
    value.erase(0, directory.size());
  } else if (const size_t at = value.rfind(kMarker); at != std::string::npos) {
    value.erase(0, at + kMarker.size());
  }
  std::error_code error;
  if (value.empty() || !posix::IsSafeZoneName(value) ||
      !std::filesystem::is_regular_file(ZoneDirectory() / value, error))
    return std::nullopt;
  return value;
}

}  // namespace platform
