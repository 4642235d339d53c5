#pragma once

#include <optional>
#include <string>

#include "engine/core/ole_date.h"

namespace mirelo {

// Calendar date-time text: yyyymmddTHHMMSS, with "Z" when `utc`; a date alone is
// yyyymmdd. Nothing for a date outside the calendar.
std::optional<std::string> FormatDateTime(OleDate date, bool utc);
std::optional<std::string> FormatDate(OleDate date);

}  // namespace mirelo
