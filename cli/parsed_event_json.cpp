/*
 * Writes a ParsedEvent and its exception lists as ordered JSON under the engine's member names,
 * with UTF-16 text turned into UTF-8. Absent optional texts and zone keys equal to the engine's
 * default both become null. Dates in the exception lists are written as ISO date-times.
 */
#include "cli/parsed_event_json.h"

#include "cli/iso_date.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

nlohmann::ordered_json Text(const std::optional<std::u16string>& text) {
  // Only an absent text becomes null; an empty one stays "".
  if (!text) return nullptr;
  return platform::ToUtf8(*text);
}

// The default zone's key is private to the engine; null says "the default zone".
nlohmann::ordered_json ZoneKey(const std::string& key) {
  if (key == kDefaultZoneKey) return nullptr;
  return key;
}

}  // namespace

nlohmann::ordered_json WriteParsedEventJson(const ParsedEvent& event) {
  nlohmann::ordered_json json;
  json["Sensitivity"] = static_cast<int32_t>(event.Sensitivity);
  json["Importance"] = static_cast<int32_t>(event.Importance);
  json["BusyStatus"] = static_cast<int32_t>(event.BusyStatus);
  json["OrganizerAddress"] = Text(event.OrganizerAddress);
  json["Attendees"] = nlohmann::ordered_json::array();
  for (const auto& attendee : event.Attendees)
    json["Attendees"].push_back(platform::ToUtf8(attendee));
  json["Categories"] = platform::ToUtf8(event.Categories);
  json["Description"] = Text(event.Description);
  json["Summary"] = Text(event.Summary);
  json["AlarmTime"] = event.AlarmTime;
  json["AlarmOffset"] = event.AlarmOffset;
  json["StartValue"] = event.StartValue;
  json["StartTzid"] = ZoneKey(event.StartTzid);
  json["EndValue"] = event.EndValue;
  json["EndTzid"] = ZoneKey(event.EndTzid);
  json["Duration"] = event.Duration;
  json["Location"] = Text(event.Location);
  json["Resources"] = Text(event.Resources);
  json["Uid"] = event.Uid;
  const RecurrenceRule& rule = event.Rule;
  json["RecurrenceRule"] = {
      {"RecurrenceType", rule.RecurrenceType ? static_cast<int32_t>(*rule.RecurrenceType) : -1},
      {"Interval", rule.Interval},
      {"Occurrences", rule.Occurrences},
      {"Instance", rule.Instance},
      {"PatternEndDate", rule.PatternEndDate},
      {"DayOfWeekMask", rule.DayOfWeekMask},
      {"DayOfMonth", rule.DayOfMonth},
      {"MonthOfYear", rule.MonthOfYear}};
  json["ExDates"] = nlohmann::ordered_json::array();
  for (const auto& date : event.ExDates)
    json["ExDates"].push_back({{"Date", date.date}, {"Tzid", ZoneKey(date.zoneKey)}});
  json["RDates"] = nlohmann::ordered_json::array();
  for (const auto& date : event.RDates)
    json["RDates"].push_back({{"Date", date.date},
                              {"Tzid", ZoneKey(date.zoneKey)},
                              {"PeriodEnd", date.periodEnd},
                              {"PeriodDuration", date.periodDuration}});
  json["RecurrenceId"] = event.RecurrenceId;
  // With no RecurrenceId the zone is null whatever key is set; otherwise it goes through ZoneKey
  // like the other zones.
  json["RecurrenceIdTzid"] = event.RecurrenceId.empty() ? nullptr : ZoneKey(event.RecurrenceIdTzid);
  json["Cancelled"] = event.Cancelled;
  return json;
}

void AddExceptionListsJson(const ExceptionLists& exceptions, nlohmann::ordered_json& json) {
  json["Deleted"] = nlohmann::ordered_json::array();
  // Deleted dates are written as plain ISO strings; each moved one becomes a From/To pair.
  for (const OleDate date : exceptions.deleted) json["Deleted"].push_back(FormatIsoDateTime(date));
  json["Moved"] = nlohmann::ordered_json::array();
  for (const auto& move : exceptions.moved)
    json["Moved"].push_back(
        {{"From", FormatIsoDateTime(move.from)}, {"To", FormatIsoDateTime(move.to)}});
}

}  // namespace mirelo::cli
