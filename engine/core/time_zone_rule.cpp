/*
 * Converts zone rules between the platform's zone record, the struct, and the 48-byte
 * little-endian image kept on appointments and in settings, and compares rules by their total
 * offsets. Serialize and Parse use the same field order and offsets, so an image written by one
 * reads back field for field through the other.
 */
#include "engine/core/time_zone_rule.h"

#include "platform/little_endian.h"

namespace mirelo {
namespace {

using platform::GetInt32;
using platform::GetTransition;
using platform::GetUint16;
using platform::PutInt32;
using platform::PutTransition;
using platform::PutUint16;

// Where the fields stand in the 48-byte image.
constexpr size_t kStandardYearAt = 12;
// The three int32 biases take bytes 0-11, and each 16-bit year comes just before its transition,
// so the standard date starts at byte 14.
constexpr size_t kStandardDateAt = kStandardYearAt + 2;
constexpr size_t kDaylightYearAt = kStandardDateAt + platform::kZoneTransitionSize;
constexpr size_t kDaylightDateAt = kDaylightYearAt + 2;
// The build fails if the transition size makes this layout disagree with the 48-byte size.
static_assert(kDaylightDateAt + platform::kZoneTransitionSize == kTimeZoneRuleSize);

}  // namespace

TimeZoneRule RuleFromZoneInformation(const platform::ZoneInformation& zone) {
  TimeZoneRule rule;
  rule.Bias = zone.bias;
  rule.StandardBias = zone.standardBias;
  rule.DaylightBias = zone.daylightBias;
  rule.StandardDate = zone.standardDate;
  rule.DaylightDate = zone.daylightDate;
  return rule;
}

std::string SerializeTimeZoneRule(const TimeZoneRule& rule) {
  std::string out;
  out.reserve(kTimeZoneRuleSize);
  PutInt32(out, rule.Bias);
  PutInt32(out, rule.StandardBias);
  PutInt32(out, rule.DaylightBias);
  PutUint16(out, rule.StandardYear);
  PutTransition(out, rule.StandardDate);
  PutUint16(out, rule.DaylightYear);
  PutTransition(out, rule.DaylightDate);
  return out;
}

std::optional<TimeZoneRule> ParseTimeZoneRule(std::string_view bytes) {
  // Only a short image is refused; the field values are taken as they stand.
  if (bytes.size() < kTimeZoneRuleSize) return std::nullopt;
  TimeZoneRule rule;
  rule.Bias = GetInt32(bytes, 0);
  rule.StandardBias = GetInt32(bytes, 4);
  rule.DaylightBias = GetInt32(bytes, 8);
  rule.StandardYear = GetUint16(bytes, kStandardYearAt);
  rule.StandardDate = GetTransition(bytes, kStandardDateAt);
  rule.DaylightYear = GetUint16(bytes, kDaylightYearAt);
  rule.DaylightDate = GetTransition(bytes, kDaylightDateAt);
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
  // Sums are compared, so Bias 300 with StandardBias 0 matches Bias 0 with StandardBias 300.
  return StandardOffsetMinutes(a) == StandardOffsetMinutes(b) &&
         DaylightOffsetMinutes(a) == DaylightOffsetMinutes(b) && a.StandardDate == b.StandardDate &&
         a.DaylightDate == b.DaylightDate;
}

}  // namespace mirelo
