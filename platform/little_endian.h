#pragma once

// Little-endian fields of the binary records Windows and Outlook keep (the "TZI"
// value, the appointment's zone rule), written and read byte by byte so that the
// host's byte order and struct layout never matter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline void PutUint16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

inline void PutInt32(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// The readers take an offset the caller has checked against the buffer's length.
inline uint16_t GetUint16(std::string_view bytes, size_t offset) {
  const auto byte = [&](size_t i) {
    return uint32_t{static_cast<unsigned char>(bytes[offset + i])};
  };
  return static_cast<uint16_t>(byte(0) | (byte(1) << 8));
}

inline int32_t GetInt32(std::string_view bytes, size_t offset) {
  const auto byte = [&](size_t i) {
    return uint32_t{static_cast<unsigned char>(bytes[offset + i])};
  };
  return static_cast<int32_t>(byte(0) | (byte(1) << 8) | (byte(2) << 16) | (byte(3) << 24));
}

}  // namespace platform
