#include "engine/core/time_zone_rule.h"

namespace mirelo {
namespace {

void PutUint16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void PutInt32(std::string& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

void PutSystemTime(std::string& out, const SystemTime& time) {
  for (uint16_t field : {time.year, time.month, time.dayOfWeek, time.day, time.hour, time.minute,
                         time.second, time.milliseconds})
    PutUint16(out, field);
}

// Reads forward through a buffer whose length the caller has checked.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  uint16_t Uint16() {
    const uint16_t value = static_cast<uint16_t>(Byte(0) | (Byte(1) << 8));
    position_ += 2;
    return value;
  }
  int32_t Int32() {
    const uint32_t bits = Byte(0) | (Byte(1) << 8) | (Byte(2) << 16) | (Byte(3) << 24);
    position_ += 4;
    return static_cast<int32_t>(bits);
  }
  SystemTime Time() {
    SystemTime time;
    time.year = Uint16();
    time.month = Uint16();
    time.dayOfWeek = Uint16();
    time.day = Uint16();
    time.hour = Uint16();
    time.minute = Uint16();
    time.second = Uint16();
    time.milliseconds = Uint16();
    return time;
  }

 private:
  uint32_t Byte(size_t offset) const {
    return static_cast<unsigned char>(bytes_[position_ + offset]);
  }
  std::string_view bytes_;
  size_t position_ = 0;
};

SystemTime FromZoneTransition(const platform::ZoneTransition& t) {
  return SystemTime{t.year, t.month,  t.dayOfWeek, t.day,
                    t.hour, t.minute, t.second,    t.milliseconds};
}

}  // namespace

TimeZoneRule RuleFromZoneInformation(const platform::ZoneInformation& zone) {
  TimeZoneRule rule;
  rule.Bias = zone.bias;
  rule.StandardBias = zone.standardBias;
  rule.DaylightBias = zone.daylightBias;
  rule.StandardDate = FromZoneTransition(zone.standardDate);
  rule.DaylightDate = FromZoneTransition(zone.daylightDate);
  return rule;
}

std::string SerializeTimeZoneRule(const TimeZoneRule& rule) {
  std::string out;
  out.reserve(kTimeZoneRuleSize);
  PutInt32(out, rule.Bias);
  PutInt32(out, rule.StandardBias);
  PutInt32(out, rule.DaylightBias);
  PutUint16(out, rule.StandardYear);
  PutSystemTime(out, rule.StandardDate);
  PutUint16(out, rule.DaylightYear);
  PutSystemTime(out, rule.DaylightDate);
  return out;
}

std::optional<TimeZoneRule> ParseTimeZoneRule(std::string_view bytes) {
  if (bytes.size() < kTimeZoneRuleSize) return std::nullopt;
  Reader reader(bytes.substr(0, kTimeZoneRuleSize));
  TimeZoneRule rule;
  rule.Bias = reader.Int32();
  rule.StandardBias = reader.Int32();
  rule.DaylightBias = reader.Int32();
  rule.StandardYear = reader.Uint16();
  rule.StandardDate = reader.Time();
  rule.DaylightYear = reader.Uint16();
  rule.DaylightDate = reader.Time();
  return rule;
}

int64_t StandardOffsetMinutes(const TimeZoneRule& rule) {
  return int64_t{rule.Bias} + rule.StandardBias;
}

int64_t DaylightOffsetMinutes(const TimeZoneRule& rule) {
  return int64_t{rule.Bias} + rule.DaylightBias;
}

bool HasDaylightTime(const TimeZoneRule& rule) { return rule.DaylightDate.month != 0; }

bool SameTimezoneRules(const TimeZoneRule& a, const TimeZoneRule& b) {
  return StandardOffsetMinutes(a) == StandardOffsetMinutes(b) &&
         DaylightOffsetMinutes(a) == DaylightOffsetMinutes(b) && a.StandardDate == b.StandardDate &&
         a.DaylightDate == b.DaylightDate;
}

}  // namespace mirelo
