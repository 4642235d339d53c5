#include "engine/core/time_zone_list.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/time_zone.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr const char* kSource = "GetAllTimezones";

// The order users expect from Windows: the system's own index where it keeps one;
// otherwise by offset, west first, then by name.
bool ListedBefore(const TimeZoneEntry& a, const TimeZoneEntry& b) {
  if (a.index != -1 || b.index != -1)
    return static_cast<uint32_t>(a.index) < static_cast<uint32_t>(b.index);
  const int64_t offsetA = StandardOffsetMinutes(a.rule);
  const int64_t offsetB = StandardOffsetMinutes(b.rule);
  if (offsetA != offsetB) return offsetA > offsetB;
  return platform::ToUtf8(a.displayName) < platform::ToUtf8(b.displayName);
}

// One zone's subkey, or nothing (with a warning) when a value it must have is
// missing or unreadable.
std::optional<TimeZoneEntry> ReadZone(const platform::RegistryKey& list,
                                      const std::u16string& name) {
  int32_t status = platform::kRegistrySuccess;
  const auto key = list.OpenSubKey(name, platform::kKeyQueryValue, &status);
  if (!key.IsOpen()) {
    LogWarning(kSource, status, "RegOpenKeyEx(subkey)");
    return std::nullopt;
  }
  TimeZoneEntry entry;
  const auto display = key.ReadString(u"Display", &status);
  if (!display) {
    LogWarning(kSource, status, "RegQueryValueEx(Display)");
    return std::nullopt;
  }
  entry.displayName = *display;
  // "Dlt" and "Std" are never shown, but a zone without them is incomplete.
  if (!key.ReadString(u"Dlt", &status)) {
    LogWarning(kSource, status, "RegQueryValueEx(Dlt)");
    return std::nullopt;
  }
  const auto index = key.ReadDword(u"Index", &status);
  if (index) {
    entry.index = static_cast<int32_t>(*index);
  } else if (status != platform::kRegistryFileNotFound) {
    // Systems since Vista have no "Index" at all; only a damaged one is worth a word.
    LogWarning(kSource, status, "RegQueryValueEx(Index)");
  }
  if (!key.ReadString(u"Std", &status)) {
    LogWarning(kSource, status, "RegQueryValueEx(Std)");
    return std::nullopt;
  }
  const auto tzi = key.ReadBinary(u"TZI", &status);
  if (!tzi || tzi->size() != platform::kTziSize) {
    if (tzi)
      status = tzi->size() > platform::kTziSize ? platform::kRegistryMoreData
                                                : platform::kRegistryInvalidData;
    LogWarning(kSource, status, "RegQueryValueEx(TZI)");
    return std::nullopt;
  }
  entry.rule = RuleFromZoneInformation(*platform::ParseTzi(*tzi));
  return entry;
}

}  // namespace

int GetAllTimezones(std::vector<TimeZoneEntry>& entries) {
  entries.clear();
  int32_t status = platform::kRegistrySuccess;
  std::vector<std::string> skipped;
  const auto list = platform::OpenTimeZoneList(&status, &skipped);
  for (const auto& line : skipped) LogWarning(kSource, 0, "%s", line.c_str());
  if (!list.IsOpen()) {
    LogError(kSource, status, "RegOpenKeyEx");
    return status;
  }
  const auto names = list.SubKeyNames(&status);
  if (status != platform::kRegistrySuccess) {
    LogError(kSource, status, "RegEnumKeyEx");
    return status;
  }
  for (const auto& name : names) {
    if (auto entry = ReadZone(list, name)) entries.push_back(std::move(*entry));
  }
  // Stable, so that zones the order cannot tell apart keep the system's order.
  std::stable_sort(entries.begin(), entries.end(), ListedBefore);
  return 0;
}

}  // namespace mirelo
