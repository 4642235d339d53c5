#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/calendar_version.h"
#include "engine/core/ole_date.h"
#include "engine/export/event_zone.h"

namespace mirelo {

class LumoCharConverter;

namespace outlook {
class AppointmentItem;
class MapiUtils;
class SafeAppointmentItem;
}  // namespace outlook

// Removes control characters (tab stays) and turns double quotes into apostrophes,
// so that a name fits between the quotes of a parameter value.
std::u16string CleanParameterValue(std::u16string_view value);

// Writes one appointment as a VEVENT into the export's event buffer, for vCalendar
// 1.0 (version 10) or iCalendar 2.0 (version 20). Text goes out in the converter's
// current character set; the charset suffix (";CHARSET=name" or empty) follows
// the name of every text property.
class EventWriter {
 public:
  EventWriter(LumoCharConverter& converter, std::string charsetSuffix,
              std::u16string listSeparator);

  // The safe item must hold `item`. Returns 0, or -1 (logged) when a date or the rule
  // of the item cannot be written; Outlook failures arrive as ComError. `zone` is given for a
  // recurring item written in its own zone. In 2.0 each moved occurrence of a series
  // follows the series as an event of its own.
  int WriteEvent(CalendarVersion version, const std::shared_ptr<outlook::AppointmentItem>& item,
                 outlook::SafeAppointmentItem& safeItem,
                 const std::shared_ptr<outlook::MapiUtils>& utils, const EventZone* zone,
                 std::string& buffer);
  // Why the last WriteEvent returned -1, as the user is told.
  const std::u16string& FailureCause() const { return failureCause_; }

 private:
  // One VEVENT; `recurrenceId` (the scheduled start, system-local) makes it the
  // event of a moved occurrence of a series (all-day when `seriesAllDay`), without
  // rules. False (logged) when a date cannot be written.
  bool WriteOne(outlook::AppointmentItem& item, outlook::SafeAppointmentItem& safeItem,
                const std::string& uid, std::optional<OleDate> recurrenceId, bool seriesAllDay,
                std::string& buffer);
  std::string Bytes(std::u16string_view text);
  void WriteText(std::string_view name, std::u16string_view value, std::string& buffer);
  void WriteCategories(std::u16string_view categories, std::string& buffer);
  void WriteMeeting(outlook::SafeAppointmentItem& safeItem, std::string& buffer);
  bool WriteTime(std::string_view name, OleDate local, bool allDay, std::string& buffer,
                 std::optional<OleDate> utc = std::nullopt);
  OleDate ZoneShift(OleDate local) const;

  LumoCharConverter& converter_;
  std::string charsetSuffix_;
  std::u16string listSeparator_;
  CalendarVersion version_ = CalendarVersion::kICalendar20;
  const EventZone* zone_ = nullptr;  // set while an item of its own zone is written
  bool uidWarned_ = false;
  std::u16string failureCause_;
};

}  // namespace mirelo
