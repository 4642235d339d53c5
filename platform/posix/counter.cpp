/*
 * Reads the monotonic clock as nanoseconds, so once the clock answers the counter frequency is a
 * fixed billion ticks a second.
 */
#include <time.h>

#include "platform/counter.h"

namespace platform {

std::optional<int64_t> CounterFrequency() {
  timespec resolution{};
  if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return std::nullopt;
  return int64_t{1000000000};
}

int64_t CounterNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace platform
