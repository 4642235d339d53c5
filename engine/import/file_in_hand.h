#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/ole_date.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/parsed_event.h"

namespace mirelo {

// The file an import run reads: its parser, which holds the zones and the version of
// the calendar in hand, and its name for the log. The dates of its events become
// local dates here.
struct FileInHand {
  const CalendarParser* parser = nullptr;
  std::string name;

  // A date of an event in system local time, or, with `targetKey`, as the wall-clock
  // time of that zone of the calendar. None without a parser or a valid date.
  std::optional<OleDate> LocalDate(const std::string& text, const std::string& zoneKey,
                                   const std::string* targetKey) const;
  // The zone whose wall-clock times a series of the event keeps: its start's, when
  // the calendar has it, else the default zone.
  std::string TargetZoneKey(const ParsedEvent& event) const;
  // The reminder lead in minutes the event asks for, when it asks for one.
  std::optional<int64_t> ReminderLead(const ParsedEvent& event, OleDate start,
                                      const std::string* targetKey) const;
  // The event's end in system local time: its own, or its start and duration.
  std::optional<OleDate> LocalEnd(const ParsedEvent& event, std::optional<OleDate> start) const;
};

// Whether the event is a series Outlook's pattern can hold.
bool IsRecurring(const ParsedEvent& event);

}  // namespace mirelo
