#pragma once

#include <optional>
#include <string_view>

#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The rule of a zone that a calendar file names without describing it, as many
// services write TZIDs: an IANA name ("Europe/Berlin", old names and links such as
// "US/Eastern" too), a Windows zone key ("W. Europe Standard Time") or a Windows
// display name ("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", or
// the display name the system's own list gives). The rule is the system's: natively
// tzdata's, on Windows the registry's, with CLDR's tables to go from one kind of name
// to the other. nullopt for any other name. The system's list is read once and the
// answers are kept (some thousands of names), so a TZID repeated on every date of a
// file costs one lookup.
std::optional<TimeZoneRule> KnownZoneRule(std::string_view name);

// Drops what KnownZoneRule keeps, for tests that change the zones the system knows.
void ForgetKnownZones();

}  // namespace mirelo
