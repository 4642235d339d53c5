#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The 16 bytes of a newly created GUID in memory order (Windows: CoCreateGuid;
// natively a random version-4 GUID from the system's random source).
std::array<uint8_t, 16> NewGuidBytes();

}  // namespace platform
