#include "store/system_time.h"

#include <chrono>

namespace mirelo::store {

double SystemLocalToUtc(double local) { return local; }

double SystemUtcToLocal(double utc) { return utc; }

double NowUtc() {
  // 25569 days lie between the OLE epoch (30 December 1899) and the Unix epoch.
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return 25569.0 + std::chrono::duration<double>(since).count() / 86400.0;
}

}  // namespace mirelo::store
