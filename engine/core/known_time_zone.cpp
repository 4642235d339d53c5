#include "engine/core/known_time_zone.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/time_zone_list.h"
#include "engine/core/windows_zone_names.h"
#include "platform/time_zone.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// Far more zones than any calendar names; every IANA name and Windows key fits.
constexpr size_t kAnswersKept = 4096;

// Zone names are ASCII, and Windows compares its keys without regard to case; a
// TZID written in another case still means the same zone.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct ListedZone {
  std::string key, displayName;
  TimeZoneRule rule;
};

struct KnownZones {
  bool listRead = false;
  std::vector<ListedZone> list;
  std::map<std::string, std::optional<TimeZoneRule>, std::less<>> answers;
};

KnownZones& State() {
  static KnownZones state;
  return state;
}

const std::vector<ListedZone>& SystemList() {
  auto& state = State();
  if (!state.listRead) {
    state.listRead = true;
    std::vector<TimeZoneEntry> entries;
    GetAllTimezones(entries, false);
    for (const auto& entry : entries)
      state.list.push_back(
          {platform::ToUtf8(entry.keyName), platform::ToUtf8(entry.displayName), entry.rule});
  }
  return state.list;
}

// The system's rule for a name it knows itself: a key or display name of its list,
// or natively any zone file of tzdata.
std::optional<TimeZoneRule> SystemRule(std::string_view name) {
  for (const auto& zone : SystemList())
    if (SameName(zone.key, name) || SameName(zone.displayName, name)) return zone.rule;
  if (const auto zone = platform::TzdataZoneInformation(name))
    return RuleFromZoneInformation(*zone);
  return std::nullopt;
}

// The names CLDR gives the same zone: for an IANA name its Windows key and that key's
// main IANA zone, for a Windows key or display name the key and its IANA zone.
std::vector<std::string_view> OtherNames(std::string_view name) {
  std::vector<std::string_view> names;
  const auto addKey = [&](std::string_view key) {
    for (const auto& zone : WindowsZoneNames()) {
      if (zone.key == key) {
        names.push_back(zone.key);
        names.push_back(zone.ianaZone);
      }
    }
  };
  for (const auto& zone : IanaZoneNames())
    if (SameName(zone.ianaZone, name)) addKey(zone.windowsKey);
  for (const auto& zone : WindowsZoneNames())
    if (SameName(zone.key, name) || SameName(zone.displayName, name)) addKey(zone.key);
  return names;
}

}  // namespace

std::optional<TimeZoneRule> KnownZoneRule(std::string_view name) {
  auto& answers = State().answers;
  if (const auto known = answers.find(name); known != answers.end()) return known->second;
  auto rule = SystemRule(name);
  if (!rule) {
    for (const auto other : OtherNames(name)) {
      if ((rule = SystemRule(other))) break;
    }
  }
  // A file may name any number of made-up zones; the answers kept stay bounded.
  if (answers.size() >= kAnswersKept) answers.clear();
  answers.emplace(name, rule);
  return rule;
}

void ForgetKnownZones() { State() = KnownZones{}; }

}  // namespace mirelo
