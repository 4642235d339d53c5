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
  std::error_code error;
  const auto key = list.OpenSubKey(name, platform::kKeyQueryValue, error);
  if (!key.IsOpen()) {
    LogWarning(kSource, error.value(), "RegOpenKeyEx(subkey)");
    return std::nullopt;
  }
  TimeZoneEntry entry;
  entry.keyName = name;
  const auto display = key.ReadString(u"Display", error);
  if (!display) {
    LogWarning(kSource, error.value(), "RegQueryValueEx(Display)");
    return std::nullopt;
  }
  entry.displayName = *display;
  // "Dlt" and "Std" are never shown, but a zone without them is incomplete.
  if (!key.ReadString(u"Dlt", error)) {
    LogWarning(kSource, error.value(), "RegQueryValueEx(Dlt)");
    return std::nullopt;
  }
  const auto index = key.ReadDword(u"Index", error);
  if (index) {
    entry.index = static_cast<int32_t>(*index);
  } else if (error != platform::RegistryError::kFileNotFound) {
    // Systems since Vista have no "Index" at all; only a damaged one is worth a word.
    LogWarning(kSource, error.value(), "RegQueryValueEx(Index)");
  }
  if (!key.ReadString(u"Std", error)) {
    LogWarning(kSource, error.value(), "RegQueryValueEx(Std)");
    return std::nullopt;
  }
  const auto tzi = key.ReadBinary(u"TZI", error);
  if (!tzi || tzi->size() != platform::kTziSize) {
    if (tzi)
      error = tzi->size() > platform::kTziSize ? platform::RegistryError::kMoreData
                                               : platform::RegistryError::kInvalidData;
    LogWarning(kSource, error.value(), "RegQueryValueEx(TZI)");
    return std::nullopt;
  }
  entry.rule = RuleFromZoneInformation(*platform::ParseTzi(*tzi));
  return entry;
}

}  // namespace

int GetAllTimezones(std::vector<TimeZoneEntry>& entries, bool noteLeftOut) {
  entries.clear();
  std::error_code error;
  std::vector<std::string> skipped;
  const auto list = platform::OpenTimeZoneList(error, noteLeftOut ? &skipped : nullptr);
  for (const auto& line : skipped) LogWarning(kSource, 0, "%s", line.c_str());
  if (!list.IsOpen()) {
    LogError(kSource, error.value(), "RegOpenKeyEx");
    return error.value();
  }
  const auto names = list.SubKeyNames(error);
  if (error) {
    LogError(kSource, error.value(), "RegEnumKeyEx");
    return error.value();
  }
  for (const auto& name : names) {
    if (auto entry = ReadZone(list, name)) entries.push_back(std::move(*entry));
  }
  // Stable, so that zones the order cannot tell apart keep the system's order.
  std::stable_sort(entries.begin(), entries.end(), ListedBefore);
  return 0;
}

}  // namespace mirelo
