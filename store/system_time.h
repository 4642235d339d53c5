#pragma once

#include <cstdint>

namespace mirelo::store {

// The store keeps UTC and shows system-local time, as Outlook does. Every
// conversion between the two goes through these, under the system's zone.
double SystemLocalToUtc(double local);
double SystemUtcToLocal(double utc);

// The current time as a UTC OLE date, to the second.
double NowUtc();

// Date arithmetic on the linear time line (OLE dates before 1900 are not linear).
double AddMinutesToDate(double date, int64_t minutes);
double AddSecondsToDate(double date, int64_t seconds);
int64_t SecondsBetween(double from, double to);

}  // namespace mirelo::store
