#pragma once

#include <cstdint>

namespace mirelo {

// Calendar versions, as options, settings and engine calls of both engines carry
// them.
inline constexpr int32_t kVCalendar10 = 10;
inline constexpr int32_t kICalendar20 = 20;

}  // namespace mirelo
