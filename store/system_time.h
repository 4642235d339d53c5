#pragma once

namespace mirelo::store {

// The store keeps UTC and shows system-local time, as Outlook does. Every
// conversion between the two goes through these, under the system's zone.
double SystemLocalToUtc(double local);
double SystemUtcToLocal(double utc);

// The current time as a UTC OLE date.
double NowUtc();

}  // namespace mirelo::store
