#pragma once

// Zone rules written the way the tests read them: a transition as month, weekday,
// week of the month (5: the last) and hour; a rule as bias, daylight bias and the
// two transitions. Header-only: only tests that link the engine include it.

#include <cstdint>

#include "engine/core/time_zone_rule.h"

namespace mirelo::test {

inline SystemTime Transition(int month, int dayOfWeek, int week, int hour) {
  SystemTime t;
  t.month = static_cast<uint16_t>(month);
  t.dayOfWeek = static_cast<uint16_t>(dayOfWeek);
  t.day = static_cast<uint16_t>(week);
  t.hour = static_cast<uint16_t>(hour);
  return t;
}

inline TimeZoneRule Rule(int32_t bias, int32_t daylightBias, SystemTime standard,
                         SystemTime daylight) {
  TimeZoneRule rule;
  rule.Bias = bias;
  rule.DaylightBias = daylightBias;
  rule.StandardDate = standard;
  rule.DaylightDate = daylight;
  return rule;
}

}  // namespace mirelo::test
