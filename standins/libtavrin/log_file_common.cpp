#include <cstdlib>
#include <string>

#include "platform/environment.h"

#include "standins/libtavrin/log_file.h"

namespace libtavrin {

uint64_t LogFileLimit() {
  constexpr uint64_t kDefaultLimit = 4 * 1024 * 1024;
  const auto text = platform::EnvironmentValue("MIRELO_LOG_MAX_BYTES");
  if (!text || text->empty()) return kDefaultLimit;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text->c_str(), &end, 10);
  // A limit too small to hold one record would rotate on every line.
  if (*end != '\0' || value < 1024) return kDefaultLimit;
  return value;
}

}  // namespace libtavrin
