#pragma once

#include <optional>
#include <string_view>

#include "engine/core/ole_date.h"
#include "engine/import/zone_table.h"

namespace mirelo {

// The time frames a date of a file can be read into.
enum class DateFrame {
  kAsWritten,    // the fields as they stand, whatever the zone
  kSystemLocal,  // the system's local time
  kTargetZone,   // the wall-clock time of the target zone
};

// A date text of a file (see IsValidDate) read in the zone of `zoneKey` (UTC when it
// ends in Z) into `frame`. Nothing when the text is no date, or names a day or time
// that does not exist. A key that the table lacks is warned about and read in the
// system's zone.
std::optional<OleDate> ToDate(std::string_view text, std::optional<std::string_view> zoneKey,
                              DateFrame frame, std::optional<std::string_view> targetKey,
                              const CalendarZones& zones);

}  // namespace mirelo
