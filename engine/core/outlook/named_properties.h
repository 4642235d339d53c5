#pragma once

#include <cstdint>

#include "engine/core/outlook/guid.h"

namespace mirelo::outlook {

// Property sets of the named properties the engines use.
inline constexpr Guid kPsetidAppointment = {
    0x00062002, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid kPsetidCommon = {
    0x00062008, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid kPsetidMeeting = {
    0x6ED8DA90, 0x450B, 0x101B, {0x98, 0xDA, 0x00, 0xAA, 0x00, 0x3F, 0x13, 0x05}};

// Numeric ids inside those sets.
inline constexpr int32_t kLidAppointmentStart = 0x820D;     // appointment set, UTC date
inline constexpr int32_t kLidAppointmentEnd = 0x820E;       // appointment set, UTC date
inline constexpr int32_t kLidLabel = 0x8214;                // appointment set, 32-bit
inline constexpr int32_t kLidTimeZoneStruct = 0x8233;       // appointment set, bytes
inline constexpr int32_t kLidTimeZoneDescription = 0x8234;  // appointment set, text
inline constexpr int32_t kLidPatternStartDate = 0x8235;     // appointment set, UTC date
inline constexpr int32_t kLidPatternEndDate = 0x8236;       // appointment set, UTC date
inline constexpr int32_t kLidReminderTime = 0x8502;         // common set, UTC date
inline constexpr int32_t kLidCommonStart = 0x8516;          // common set, UTC date
inline constexpr int32_t kLidCommonEnd = 0x8517;            // common set, UTC date
inline constexpr int32_t kLidReminderNextTime = 0x8560;     // common set, UTC date
inline constexpr int32_t kLidGlobalObjectId = 0x0003;       // meeting set, bytes
inline constexpr int32_t kLidCleanGlobalObjectId = 0x0023;  // meeting set, bytes

}  // namespace mirelo::outlook
