/*
 * Wraps the engine's system-zone conversions and OLE date arithmetic for the store, and reads the
 * clock as a UTC OLE date.
 */
#include "store/system_time.h"

#include <chrono>

#include "engine/core/ole_date.h"
#include "engine/core/system_time_zone.h"

namespace mirelo::store {

double SystemLocalToUtc(double local) { return LocalToUtcSystem(local); }

double SystemUtcToLocal(double utc) { return UtcToLocalSystem(utc); }

double NowUtc() {
  // 25569 days lie between the OLE epoch (30 December 1899) and the Unix epoch.
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // At the Unix epoch since is 0, which gives 25569 × 86400 = 2,209,161,600 seconds, the OLE date
  // 25569.0.
  return OleDateFromSeconds(int64_t{25569} * 86400 + since.count());
}

double AddMinutesToDate(double date, int64_t minutes) { return AddMinutes(date, minutes); }

double AddSecondsToDate(double date, int64_t seconds) { return AddSeconds(date, seconds); }

int64_t SecondsBetween(double from, double to) {
  const auto a = OleDateToSeconds(from);
  const auto b = OleDateToSeconds(to);
  // If either date cannot be converted to seconds the result is 0, the same as for two equal
  // dates; 1.0 to 1.5 gives 43,200.
  return a && b ? *b - *a : 0;
}

}  // namespace mirelo::store
