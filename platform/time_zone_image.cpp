// The registry's "TZI" value: Bias, StandardBias, DaylightBias, StandardDate,
// DaylightDate, little-endian, written and read field by field.
#include "platform/time_zone.h"

namespace platform {
namespace {

void PutUint16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutInt32(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void PutTransition(std::string& out, const ZoneTransition& t) {
  for (uint16_t field :
       {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds})
    PutUint16(out, field);
}

uint32_t Byte(std::string_view bytes, size_t offset) {
  return static_cast<unsigned char>(bytes[offset]);
}

uint16_t GetUint16(std::string_view bytes, size_t offset) {
  return static_cast<uint16_t>(Byte(bytes, offset) | (Byte(bytes, offset + 1) << 8));
}

int32_t GetInt32(std::string_view bytes, size_t offset) {
  return static_cast<int32_t>(Byte(bytes, offset) | (Byte(bytes, offset + 1) << 8) |
                              (Byte(bytes, offset + 2) << 16) | (Byte(bytes, offset + 3) << 24));
}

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

}  // namespace

std::string TziImage(const ZoneInformation& zone) {
  std::string out;
  out.reserve(kTziSize);
  PutInt32(out, zone.bias);
  PutInt32(out, zone.standardBias);
  PutInt32(out, zone.daylightBias);
  PutTransition(out, zone.standardDate);
  PutTransition(out, zone.daylightDate);
  return out;
}

std::optional<ZoneInformation> ParseTzi(std::string_view bytes) {
  if (bytes.size() != kTziSize) return std::nullopt;
  ZoneInformation zone;
  zone.bias = GetInt32(bytes, 0);
  zone.standardBias = GetInt32(bytes, 4);
  zone.daylightBias = GetInt32(bytes, 8);
  zone.standardDate = GetTransition(bytes, 12);
  zone.daylightDate = GetTransition(bytes, 28);
  return zone;
}

}  // namespace platform
