#include "store/store_appointment.h"

#include <cstdint>

#include "engine/core/ole_date.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_conversion.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"
#include "store/item_zone.h"
#include "store/recurrence_rules.h"
#include "store/series_master.h"
#include "store/store_recipients.h"
#include "store/store_recurrence_pattern.h"

namespace mirelo::store {
namespace {

void CheckRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high)
    throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
}

}  // namespace

ItemRecord StoreAppointment::NewRecord(int64_t folderId) {
  ItemRecord record;
  record.folderId = folderId;
  record.type = outlook::ItemType::Appointment;
  // The next full half hour of local time.
  const double local = UtcToLocalSystem(NowUtc());
  const int64_t seconds = SecondsBetween(0, local);
  const int64_t rounded = (seconds + 1799) / 1800 * 1800;
  record.startUtc = LocalToUtcSystem(AddSeconds(0, rounded));
  record.endUtc = AddMinutes(record.startUtc, 30);
  record.reminderSet = true;
  record.reminderMinutes = 15;
  return record;
}

int32_t StoreAppointment::Class() const { return outlook::kClassAppointment; }

double StoreAppointment::Start() const { return UtcToLocalSystem(core_->Record().startUtc); }

void StoreAppointment::SetStart(double local) {
  ItemRecord& record = core_->Edit();
  const double start = LocalToUtcSystem(local);
  const double end = AddSeconds(start, SecondsBetween(record.startUtc, record.endUtc));
  // The times the user sees must be dates (UTC may lie just outside the calendar).
  if (!SplitOleDate(local) || !SplitOleDate(UtcToLocalSystem(end)))
    throw outlook::ComError(outlook::kEInvalidArg, u"The date is outside the calendar.");
  record.endUtc = end;
  record.startUtc = start;
  if (record.recurrence) {
    // Moving a master moves its series, which starts on the new day and drops its
    // exceptions, as in Outlook.
    const auto startSeconds =
        OleDateToSeconds(UtcToLocal(ItemZone(core_->Context(), record), start));
    record.recurrence->startDay = DayOfSeconds(startSeconds.value_or(0));
    record.recurrence->exceptions.clear();
    RenewPatternEnd(*record.recurrence);
  }
}

double StoreAppointment::End() const { return UtcToLocalSystem(core_->Record().endUtc); }

void StoreAppointment::SetEnd(double local) {
  const double end = LocalToUtcSystem(local);
  if (SecondsBetween(core_->Record().startUtc, end) < 0)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"The end date you entered occurs before the start date.");
  core_->Edit().endUtc = end;
}

int32_t StoreAppointment::Duration() const {
  const ItemRecord& record = core_->Record();
  const int64_t seconds = SecondsBetween(record.startUtc, record.endUtc);
  // Whole minutes, half a minute rounding up, as Outlook shows them.
  return static_cast<int32_t>(seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60));
}

void StoreAppointment::SetDuration(int32_t minutes) {
  CheckRange(minutes, 0, INT32_MAX);
  const double end = AddMinutes(core_->Record().startUtc, minutes);
  // An end past 9999-12-31 is no date: Outlook refuses it, and such a value would
  // make the item unreadable.
  if (!SplitOleDate(UtcToLocalSystem(end)))
    throw outlook::ComError(outlook::kEInvalidArg, u"The end date is outside the calendar.");
  core_->Edit().endUtc = end;
}

void StoreAppointment::SetReminderMinutesBeforeStart(int32_t minutes) {
  CheckRange(minutes, 0, INT32_MAX);
  core_->Edit().reminderMinutes = minutes;
}

void StoreAppointment::SetSensitivity(outlook::Sensitivity value) {
  CheckRange(static_cast<int32_t>(value), 0, 3);
  core_->Edit().sensitivity = value;
}

void StoreAppointment::SetImportance(outlook::Importance value) {
  CheckRange(static_cast<int32_t>(value), 0, 2);
  core_->Edit().importance = value;
}

void StoreAppointment::SetBusyStatus(outlook::BusyStatus value) {
  CheckRange(static_cast<int32_t>(value), 0, 3);
  core_->Edit().busyStatus = value;
}

void StoreAppointment::SetMeetingStatus(outlook::MeetingStatus value) {
  using enum outlook::MeetingStatus;
  if (value != kNonMeeting && value != kMeeting && value != kReceived && value != kCanceled &&
      value != kReceivedAndCanceled)
    throw outlook::ComError(outlook::kEInvalidArg, u"The value is out of range");
  core_->Edit().meetingStatus = value;
}

std::shared_ptr<outlook::Recipients> StoreAppointment::GetRecipients() {
  return std::make_shared<StoreRecipients>(core_);
}

bool StoreAppointment::IsRecurring() const { return core_->Record().recurrence.has_value(); }

outlook::RecurrenceState StoreAppointment::RecurrenceState() const {
  return core_->Record().recurrence ? outlook::RecurrenceState::kMaster
                                    : outlook::RecurrenceState::kNotRecurring;
}

std::shared_ptr<outlook::RecurrencePattern> StoreAppointment::GetRecurrencePattern() {
  if (!core_->Record().recurrence) {
    ItemRecord& record = core_->Edit();
    // As Outlook does, a series carries the zone its wall-clock times belong to:
    // without one it takes the system's, so that it keeps its times (and its
    // exceptions keep matching) when the system zone changes later.
    const uint16_t zoneId =
        core_->Context().named.Find(outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct);
    if (zoneId != 0 && !record.properties.count(zoneId))
      record.properties[zoneId] = outlook::Variant::Bytes(SerializeTimeZoneRule(SystemZone()));
    record.recurrence = DefaultPattern(core_->Context(), record);
  }
  return std::make_shared<StoreRecurrencePattern>(core_);
}

void StoreAppointment::ClearRecurrencePattern() {
  if (core_->Record().recurrence) core_->Edit().recurrence.reset();
}

}  // namespace mirelo::store
