/*
 * Reads and writes an appointment's time zone through named properties looked up with
 * GetIDsFromNames: a binary rule structure and a narrow-string description. Setting first reads
 * the previous zone (the item's own, else the system's), then writes the new rule and description.
 * When the two rules differ, it converts each stored UTC date in kRebasedDates from the old zone's
 * wall clock to UTC under the new zone. The setter catches the ComErrors raised on the way, so it
 * reports only through its integer result.
 */
#include "engine/core/appointment_time_zone.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"

namespace mirelo {
namespace {

using outlook::PropertyTag;
using outlook::Variant;

// The named dates an appointment keeps in UTC, in the order they are re-based.
struct NamedDate {
  const outlook::Guid& set;
  int32_t lid;
};
const NamedDate kRebasedDates[] = {
    {outlook::kPsetidAppointment, outlook::kLidPatternEndDate},
    {outlook::kPsetidAppointment, outlook::kLidPatternStartDate},
    {outlook::kPsetidAppointment, outlook::kLidAppointmentEnd},
    {outlook::kPsetidAppointment, outlook::kLidAppointmentStart},
    {outlook::kPsetidCommon, outlook::kLidCommonEnd},
    {outlook::kPsetidCommon, outlook::kLidCommonStart},
    {outlook::kPsetidCommon, outlook::kLidReminderNextTime},
    {outlook::kPsetidCommon, outlook::kLidReminderTime},
};

// Line breaks become spaces before trimming, and only spaces and tabs are trimmed: " A\r\nB "
// becomes " A  B " and then "A  B". Text made only of blanks gives an empty string.
std::u16string Cleaned(std::u16string text) {
  for (auto& c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  const auto first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  const auto last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

PropertyTag Tag(outlook::MapiUtils& utils, const std::shared_ptr<outlook::Item>& item,
                const outlook::Guid& set, int32_t lid, bool create, uint16_t type) {
  const PropertyTag tag = utils.GetIDsFromNames(item, set, lid, create);
  // A tag of 0 is passed through as "no property"; any other tag gets `type` as its property type.
  return tag == 0 ? 0 : outlook::WithType(tag, type);
}

}  // namespace

bool GetAppointmentTimezone(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                            const std::shared_ptr<outlook::MapiUtils>& utils, TimeZoneRule& rule,
                            std::u16string& name) {
  if (!appointment || !utils) return false;
  const PropertyTag ruleTag = Tag(*utils, appointment, outlook::kPsetidAppointment,
                                  outlook::kLidTimeZoneStruct, false, outlook::kPtBinary);
  if (ruleTag == 0) return false;
  const Variant bytes = utils->HrGetOneProp(appointment, ruleTag);
  // A value of any other kind ends with false before `rule` or `name` is touched.
  if (bytes.GetKind() != Variant::Kind::Bytes) return false;
  const auto parsed = ParseTimeZoneRule(bytes.AsBytes());
  if (!parsed) return false;
  const PropertyTag nameTag = Tag(*utils, appointment, outlook::kPsetidAppointment,
                                  outlook::kLidTimeZoneDescription, false, outlook::kPtString8);
  if (nameTag == 0) return false;
  const Variant text = utils->HrGetOneProp(appointment, nameTag);
  if (text.GetKind() != Variant::Kind::Text) return false;
  // The outputs are assigned only here, after every check, so on false the caller's rule and name
  // keep their values.
  rule = *parsed;
  name = Cleaned(text.AsText());
  return true;
}

int SetAppointmentTimezone(const std::shared_ptr<outlook::AppointmentItem>& appointment,
                           const std::shared_ptr<outlook::MapiUtils>& utils,
                           const TimeZoneRule& rule, const std::u16string& name) {
  if (!appointment || !utils) return -1;
  TimeZoneRule previous;
  std::u16string previousName;
  bool hasPrevious = false;
  // A ComError while reading counts as having no previous zone, so the system zone becomes the
  // base for re-basing.
  try {
    hasPrevious = GetAppointmentTimezone(appointment, utils, previous, previousName);
  } catch (const outlook::ComError&) {
    hasPrevious = false;
  }
  if (!hasPrevious && !GetSystemTimezone(previous)) return -2;

  PropertyTag ruleTag = 0;
  // With `create` true the identifier is made when missing; only a tag of 0, or a ComError, gives
  // -3.
  try {
    ruleTag = Tag(*utils, appointment, outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct,
                  true, outlook::kPtBinary);
  } catch (const outlook::ComError&) {
    ruleTag = 0;
  }
  if (ruleTag == 0) return -3;
  try {
    utils->HrSetOneProp(appointment, ruleTag, Variant::Bytes(SerializeTimeZoneRule(rule)), false);
  } catch (const outlook::ComError&) {
    // As with Outlook, the write's own result is not looked at.
  }
  try {
    const PropertyTag nameTag = Tag(*utils, appointment, outlook::kPsetidAppointment,
                                    outlook::kLidTimeZoneDescription, true, outlook::kPtString8);
    if (nameTag != 0) utils->HrSetOneProp(appointment, nameTag, Variant::Text(name), false);
  } catch (const outlook::ComError&) {
    // Without its description the zone still works.
  }
  // Equal rules leave every stored UTC date correct for the new zone, so no date is rewritten.
  if (SameTimezoneRules(previous, rule)) return 0;
  for (const auto& date : kRebasedDates) {
    try {
      const PropertyTag tag =
          Tag(*utils, appointment, date.set, date.lid, true, outlook::kPtSysTime);
      // A tag of 0, or a value that is unset or not a date, leaves that date as it is, and the
      // loop moves on to the next entry.
      if (tag == 0) continue;
      const Variant value = utils->HrGetOneProp(appointment, tag);
      if (value.GetKind() != Variant::Kind::Date) continue;
      // Each date goes from UTC to local wall time under `previous`, then back to UTC under
      // `rule`. For example, 09:00 UTC with a previous zone of UTC+1 is 10:00 local, which under
      // UTC+2 is stored as 08:00 UTC.
      const OleDate rebased = LocalToUtc(rule, UtcToLocal(previous, value.AsDate()));
      utils->HrSetOneProp(appointment, tag, Variant::Date(rebased), false);
    } catch (const outlook::ComError&) {
      // A date that cannot be read or written keeps its value; the others go on.
    }
  }
  return 0;
}

}  // namespace mirelo
