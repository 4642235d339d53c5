#pragma once

#include <cstdint>

namespace mirelo::outlook {

// A MAPI property tag: the property id in the high 16 bits, its type in the low 16.
using PropertyTag = uint32_t;

inline constexpr uint16_t kPtUnspecified = 0x0000;
inline constexpr uint16_t kPtLong = 0x0003;
inline constexpr uint16_t kPtBoolean = 0x000B;
inline constexpr uint16_t kPtString8 = 0x001E;
inline constexpr uint16_t kPtUnicode = 0x001F;
inline constexpr uint16_t kPtSysTime = 0x0040;
inline constexpr uint16_t kPtBinary = 0x0102;

constexpr PropertyTag MakeTag(uint16_t id, uint16_t type) {
  return static_cast<PropertyTag>(id) << 16 | type;
}
constexpr uint16_t TagId(PropertyTag tag) { return static_cast<uint16_t>(tag >> 16); }
constexpr uint16_t TagType(PropertyTag tag) { return static_cast<uint16_t>(tag & 0xFFFF); }
constexpr PropertyTag WithType(PropertyTag tag, uint16_t type) {
  return (tag & 0xFFFF0000u) | type;
}

// Named properties are mapped to ids from here up; ids below are fixed MAPI ids.
inline constexpr uint16_t kFirstNamedId = 0x8000;
inline constexpr uint16_t kLastNamedId = 0xFFFE;

inline constexpr PropertyTag kTagSenderEmailAddress = 0x0C1F001E;
inline constexpr PropertyTag kTagSenderName = 0x0C1A001E;

}  // namespace mirelo::outlook
