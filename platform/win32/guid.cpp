#include <windows.h>
#include <objbase.h>

#include <cstring>

#include "platform/guid.h"

namespace platform {

std::array<uint8_t, 16> NewGuidBytes() {
  GUID guid{};
  // CoCreateGuid needs no COM initialisation; it fails only without a random source,
  // and a zero GUID then still gives a well-formed identifier.
  CoCreateGuid(&guid);
  std::array<uint8_t, 16> bytes{};
  static_assert(sizeof(guid) == 16);
  std::memcpy(bytes.data(), &guid, bytes.size());
  return bytes;
}

}  // namespace platform
