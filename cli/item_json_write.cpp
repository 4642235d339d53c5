/*
 * Builds the JSON for one appointment in the shape ReadItemJson reads back, with members in a
 * fixed order because ordered_json keeps insertion order. Most members come from the
 * AppointmentItem's getters. The label, organizer and global object id are read as MAPI
 * properties, and the time zone and recurrence are written only when the item has them. Dates are
 * written without a time for all-day items and with one otherwise.
 */
#include "cli/iso_date.h"
#include "cli/item_json.h"
#include "cli/recurrence_json.h"
#include "engine/core/appointment_time_zone.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

using nlohmann::ordered_json;
using outlook::Variant;

std::string Utf8(const std::u16string& text) { return platform::ToUtf8(text); }

// The false passed to GetIDsFromNames asks for the id of a name the store already knows, without
// creating one; a tag of 0 means the name is unknown, so the property counts as absent and an
// empty Variant comes back.
Variant Named(outlook::MapiUtils& mapi, const std::shared_ptr<outlook::Item>& item,
              const outlook::Guid& set, int32_t lid, uint16_t type) {
  const outlook::PropertyTag tag = mapi.GetIDsFromNames(item, set, lid, false);
  if (tag == 0) return Variant();
  return mapi.HrGetOneProp(item, outlook::WithType(tag, type));
}

ordered_json TransitionJson(const SystemTime& t) {
  return {{"month", t.month}, {"dayOfWeek", t.dayOfWeek}, {"day", t.day},
          {"hour", t.hour},   {"minute", t.minute},       {"second", t.second}};
}

}  // namespace

ordered_json WriteItemJson(const std::shared_ptr<outlook::AppointmentItem>& item,
                           const std::shared_ptr<outlook::MapiUtils>& utils,
                           const std::u16string& folderPath) {
  outlook::MapiUtils& mapi = outlook::Require(utils);
  ordered_json json;
  const bool allDay = item->AllDayEvent();
  const auto date = [&](double value) {
    return allDay ? FormatIsoDate(value) : FormatIsoDateTime(value);
  };
  json["folder"] = Utf8(folderPath);
  json["entryId"] = Utf8(item->EntryID());
  json["subject"] = Utf8(item->Subject());
  json["body"] = Utf8(item->Body());
  json["location"] = Utf8(item->Location());
  json["resources"] = Utf8(item->Resources());
  json["categories"] = Utf8(item->Categories());
  json["start"] = date(item->Start());
  json["end"] = date(item->End());
  json["allDay"] = allDay;
  // With no reminder set the member is null, which the reader takes as "no reminder".
  json["reminderMinutes"] =
      item->ReminderSet() ? ordered_json(item->ReminderMinutesBeforeStart()) : ordered_json();
  json["sensitivity"] = static_cast<int32_t>(item->Sensitivity());
  json["importance"] = static_cast<int32_t>(item->Importance());
  json["busyStatus"] = static_cast<int32_t>(item->BusyStatus());
  json["meetingStatus"] = static_cast<int32_t>(item->MeetingStatus());
  const Variant label =
      Named(mapi, item, outlook::kPsetidAppointment, outlook::kLidLabel, outlook::kPtLong);
  // A label the item does not carry is written as 0.
  json["label"] = label.IsEmpty() ? 0 : label.AsLong();

  const Variant address = mapi.HrGetOneProp(item, outlook::kTagSenderEmailAddress);
  const Variant name = mapi.HrGetOneProp(item, outlook::kTagSenderName);
  // The organizer is written when either property is present; the one that is missing becomes "".
  if (!address.IsEmpty() || !name.IsEmpty()) {
    json["organizer"] = {{"address", address.IsEmpty() ? "" : Utf8(address.AsText())},
                         {"name", name.IsEmpty() ? "" : Utf8(name.AsText())}};
  }
  ordered_json recipients = ordered_json::array();
  const auto list = item->GetRecipients();
  // Recipients are numbered from 1, as the object model counts.
  for (int32_t i = 1; i <= list->Count(); ++i) {
    const auto recipient = list->Item(i);
    recipients.push_back({{"type", recipient->Type()},
                          {"address", Utf8(recipient->Address())},
                          {"name", Utf8(recipient->Name())}});
  }
  json["recipients"] = std::move(recipients);
  const Variant uid =
      Named(mapi, item, outlook::kPsetidMeeting, outlook::kLidGlobalObjectId, outlook::kPtBinary);
  // The binary id is written as text through HrArrayToString, and only when the item has one.
  if (!uid.IsEmpty()) json["globalObjectId"] = Utf8(mapi.HrArrayToString(uid));
  TimeZoneRule rule;
  std::u16string zoneName;
  if (GetAppointmentTimezone(item, utils, rule, zoneName)) {
    json["timeZone"] = {{"name", Utf8(zoneName)},
                        {"bias", rule.Bias},
                        {"standardBias", rule.StandardBias},
                        {"daylightBias", rule.DaylightBias},
                        {"standardDate", TransitionJson(rule.StandardDate)},
                        {"daylightDate", TransitionJson(rule.DaylightDate)}};
  }
  // The pattern is written only for a recurring item, so a single item has no "recurrence" member.
  if (item->IsRecurring()) json["recurrence"] = WriteRecurrenceJson(*item->GetRecurrencePattern());
  return json;
}

}  // namespace mirelo::cli
