#pragma once

#include <span>
#include <string_view>

namespace mirelo {

// How Windows names the zones it knows and which IANA zones they are, from Unicode
// CLDR's windowsZones.xml (with the alias lists of its bcp47/timezone.xml), turned
// into tables at build time: the files are kept up to date as Windows and tzdata
// change, which no hand-made table would be.

// A Windows zone key ("W. Europe Standard Time"), the IANA zone CLDR gives it for
// the world at large (territory "001", "Europe/Berlin"), and the display name CLDR
// records for it ("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna").
struct WindowsZoneName {
  std::string_view key;
  std::string_view ianaZone;
  std::string_view displayName;
};

// An IANA zone name, old spellings and links included, and its Windows key.
struct IanaZoneName {
  std::string_view ianaZone;
  std::string_view windowsKey;
};

// In CLDR's order, from the furthest west.
std::span<const WindowsZoneName> WindowsZoneNames();
// Sorted by name.
std::span<const IanaZoneName> IanaZoneNames();

}  // namespace mirelo
