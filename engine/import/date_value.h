#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirelo {

// A date as calendar files write it: YYYYMMDD, YYYYMMDDTHHMMSS, or that followed by
// Z for UTC ('t' and 'z' in either case). The values are not range-checked here.
bool IsValidDate(std::string_view text);

// An iCalendar duration ("-PT15M", "P1DT2H", "P2W") in whole minutes; seconds are
// truncated pair by pair. False for anything else, or for a value that does not fit
// 32 bits.
bool ParseDuration(std::string_view text, int32_t& minutes);

// An iCalendar period: start/end or start/duration. The start must be a date; the
// second part is either a duration (then `end` is empty and `duration` the text as
// written) or a date (then `duration` is empty).
bool ParsePeriod(std::string_view text, std::string& start, std::string& end,
                 std::string& duration);

}  // namespace mirelo
