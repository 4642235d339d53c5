/*
 * Exposes the performance counter as ticks per second and a current tick count; the difference of
 * two counts divided by the frequency gives seconds.
 */
#include <windows.h>

#include "platform/counter.h"

namespace platform {

std::optional<int64_t> CounterFrequency() {
  LARGE_INTEGER frequency{};
  // A zero frequency is reported as absent, so callers never divide by it.
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) return std::nullopt;
  return frequency.QuadPart;
}

int64_t CounterNow() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace platform
