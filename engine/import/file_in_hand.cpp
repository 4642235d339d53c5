/*
 * Bridges a parsed event's raw date texts and the parser's zone table. LocalDate hands each text
 * to ToDate in the system-local or target-zone frame, and the other helpers derive an event's end,
 * its reminder lead and its series zone from it.
 */
#include "engine/import/file_in_hand.h"

#include "engine/import/date_conversion.h"

namespace mirelo {

std::optional<OleDate> FileInHand::LocalDate(const std::string& text, const std::string& zoneKey,
                                             const std::string* targetKey) const {
  // An empty text or a missing parser yields no date before ToDate is reached.
  if (text.empty() || !parser) return std::nullopt;
  return ToDate(text, zoneKey, targetKey ? DateFrame::kTargetZone : DateFrame::kSystemLocal,
                targetKey ? std::optional<std::string_view>(*targetKey) : std::nullopt,
                parser->ZoneTable);
}

std::string FileInHand::TargetZoneKey(const ParsedEvent& event) const {
  // A series keeps the wall-clock times of its own zone.
  if (!event.StartValue.empty() && parser && parser->ZoneTable.count(event.StartTzid))
    return event.StartTzid;
  return kDefaultZoneKey;
}

std::optional<int64_t> FileInHand::ReminderLead(const ParsedEvent& event, OleDate start,
                                                const std::string* targetKey) const {
  // A negative AlarmOffset is the lead negated: -15 gives 15. Otherwise the alarm time is read in
  // the start's zone.
  if (event.AlarmOffset < 0) return -static_cast<int64_t>(event.AlarmOffset);
  if (event.AlarmTime.empty()) return std::nullopt;
  const auto alarm = LocalDate(event.AlarmTime, event.StartTzid, targetKey);
  if (!alarm) return std::nullopt;
  // Whole minutes by integer division of the seconds between alarm and start.
  return SecondsBetween(*alarm, start) / 60;
}

std::optional<OleDate> FileInHand::LocalEnd(const ParsedEvent& event,
                                            std::optional<OleDate> start) const {
  auto end = LocalDate(event.EndValue, event.EndTzid, nullptr);
  // A Duration of -1 means none; only then does a missing or unreadable end stay empty.
  if (!end && start && event.Duration != -1) end = AddMinutes(*start, event.Duration);
  return end;
}

bool IsRecurring(const ParsedEvent& event) { return event.Rule.RecurrenceType.has_value(); }

}  // namespace mirelo
