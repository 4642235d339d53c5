// The registry's "TZI" value: Bias, StandardBias, DaylightBias, StandardDate,
// DaylightDate, little-endian, written and read field by field.
#include "platform/time_zone.h"

#include "platform/little_endian.h"

namespace platform {
// Writes the eight 16-bit fields in the order GetTransition reads them back, 16 bytes for each
// transition.
void PutTransition(std::string& out, const ZoneTransition& t) {
  for (uint16_t field :
       {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds})
    PutUint16(out, field);
}

// The caller must make sure that offset plus 16 bytes lies within `bytes`.
ZoneTransition GetTransition(std::string_view bytes, size_t offset) {
  ZoneTransition t;
  uint16_t* fields[] = {&t.year, &t.month,  &t.dayOfWeek, &t.day,
                        &t.hour, &t.minute, &t.second,    &t.milliseconds};
  for (uint16_t* field : fields) {
    *field = GetUint16(bytes, offset);
    offset += 2;
  }
  return t;
}

std::string TziImage(const ZoneInformation& zone) {
  std::string out;
  // The layout fills 44 bytes: three 4-byte biases, then two 16-byte transitions.
  out.reserve(kTziSize);
  PutInt32(out, zone.bias);
  PutInt32(out, zone.standardBias);
  PutInt32(out, zone.daylightBias);
  PutTransition(out, zone.standardDate);
  PutTransition(out, zone.daylightDate);
  return out;
}

std::optional<ZoneInformation> ParseTzi(std::string_view bytes) {
  // Requiring the exact size keeps every fixed offset below in range, so a value that is too short
  // or too long is rejected rather than read in part.
  if (bytes.size() != kTziSize) return std::nullopt;
  ZoneInformation zone;
  zone.bias = GetInt32(bytes, 0);
  zone.standardBias = GetInt32(bytes, 4);
  zone.daylightBias = GetInt32(bytes, 8);
  // 12 is the offset just past the three biases, and 28 is 12 + 16.
  zone.standardDate = GetTransition(bytes, 12);
  zone.daylightDate = GetTransition(bytes, 28);
  return zone;
}

}  // namespace platform
