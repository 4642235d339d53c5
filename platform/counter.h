#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// Ticks per second of the high-resolution counter, or nothing when the machine has none.
std::optional<int64_t> CounterFrequency();
int64_t CounterNow();

}  // namespace platform
