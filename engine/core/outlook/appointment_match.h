#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirelo::outlook {

// What an appointment that is in a folder already is found by: its start and end,
// system-local OLE dates compared to the minute as Outlook's restrictions compare
// them, and its subject, compared ignoring case (none or empty: any subject).
struct AppointmentMatch {
  double start = 0;
  double end = 0;
  std::optional<std::u16string> subject;
};

// A local date's minute as restrictions compare it: to the nearest minute, half a
// minute up (an item at 09:22:39 is found at 09:23).
int64_t RestrictionMinute(double localDate);

// Whether two matches find the same appointments.
bool SameMatch(const AppointmentMatch& a, const AppointmentMatch& b);

}  // namespace mirelo::outlook
