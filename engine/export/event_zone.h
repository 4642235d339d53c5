#pragma once

#include <optional>
#include <string>

#include "engine/core/ole_date.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The zone a recurring item is written in: its times go out as local times of this
// zone with its identifier instead of UTC.
struct EventZone {
  std::u16string identifier;
  TimeZoneRule rule;
  // Days the series' weekdays and days of month move by when it is written in this
  // zone rather than its own (the one zone of a vCalendar 1.0 file): a series on
  // Monday 07:00 in Tokyo is one on Sunday 22:00 in UTC.
  int dayShift = 0;
  // The times are UTC and marked so: the one time scale of a vCalendar 1.0 file that
  // keeps a series of a zone without daylight time exact.
  bool utc = false;
  // For a series written in another zone than its own: its own zone and its first
  // start (UTC). A reader finds an occurrence on its own day, moved by
  // `dayShift`, at the first start's time, and an exception must name it there.
  std::optional<TimeZoneRule> seriesRule = std::nullopt;
  OleDate seriesStartUtc = 0;
};

// A system-local time as the wall clock of the zone (unchanged when the system
// zone cannot be read or is the same zone).
OleDate ShiftToZone(const EventZone& zone, OleDate local);

// A UTC moment as the wall clock of the zone.
OleDate UtcToZone(const EventZone& zone, OleDate utc);

// An item's start as a UTC moment, from its system-local start and end and its
// duration in minutes. A local time the clocks pass twice names two moments; an end
// outside that hour tells which.
OleDate StartUtc(OleDate start, OleDate end, int32_t minutes);

}  // namespace mirelo
