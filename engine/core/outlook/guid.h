#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirelo::outlook {

// A GUID in the usual field layout; property sets of named properties are named by
// one. Text form: "{00062002-0000-0000-C000-000000000046}".
struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4 = {};

  // Upper-case registry form with braces.
  std::string ToString() const;
  // Accepts the registry form with or without braces, in either case.
  static std::optional<Guid> Parse(std::string_view text);

  bool operator==(const Guid&) const = default;
  auto operator<=>(const Guid&) const = default;  // for maps keyed by GUID
};

}  // namespace mirelo::outlook
