#include <sys/random.h>

#include <random>

#include "platform/guid.h"

namespace platform {

std::array<uint8_t, 16> NewGuidBytes() {
  std::array<uint8_t, 16> bytes{};
  // One call to the kernel's random source for all sixteen bytes: an export makes a
  // GUID for every item. std::random_device, four bytes a call, only where that fails.
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    static thread_local std::random_device source;
    for (size_t i = 0; i < bytes.size(); i += 4) {
      const uint32_t value = source();
      for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
    }
  }
  // Version 4 in the high nibble of Data3 (little-endian: byte 7), RFC 4122 variant.
  bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

}  // namespace platform
