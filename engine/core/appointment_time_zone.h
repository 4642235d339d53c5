#pragma once

#include <memory>
#include <string>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/time_zone_rule.h"

namespace mirelo {

// The zone an appointment carries: its rule (the named time-zone structure, at least
// 48 bytes) and its description, line breaks turned into spaces and trimmed. False
// when either is missing or of another type, or when an object is missing.
bool GetAppointmentTimezone(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                            const std::shared_ptr<outlook::MapiUtils>& utils, TimeZoneRule& rule,
                            std::u16string& name);

// Puts a zone on an appointment and re-bases its stored UTC dates from its previous
// zone (its own, else the system's) to the new one, so that the item keeps its
// wall-clock times in the new zone. The item is not saved. Never raises: 0 on
// success, -1 when the appointment or the utility object is missing, -2 when
// neither a previous zone nor the system zone can be read, -3 when the property
// identifier of the rule cannot be obtained.
int SetAppointmentTimezone(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                           const std::shared_ptr<outlook::MapiUtils>& utils,
                           const TimeZoneRule& rule, const std::u16string& name);

}  // namespace mirelo
