#pragma once

#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Reads `bytes` as a calendar file, once as iCalendar (.ics) and once as vCalendar
// 1.0 (.vcs), and parses every object of it into event records as the import does.
// Returns the first broken promise of the parser about the records it hands on, or an
// empty text.
std::string CalendarParseFault(std::string_view bytes);

}  // namespace mirelo::fuzz
