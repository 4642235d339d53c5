// How an accepted event becomes an appointment of the target folder.
#include "engine/import/item_builder.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/system_time_zone.h"
#include "engine/import/recurrence_exceptions.h"
#include "platform/utf.h"

namespace mirelo {

ItemBuilder::ItemBuilder(std::shared_ptr<outlook::Folder> folder,
                         std::shared_ptr<outlook::MapiUtils> mapiUtils,
                         std::u16string defaultZoneName, const FileInHand& file,
                         bool applyExceptions)
    : folder_(std::move(folder)),
      mapiUtils_(std::move(mapiUtils)),
      defaultZoneName_(std::move(defaultZoneName)),
      file_(file),
      applyExceptions_(applyExceptions) {}

// Starts with `lastExceptions_` emptied, so a failed or non-recurring event never reports the
// exceptions of the event before it. The item is added to the folder and filled inside
// CallGuarded, so a throw counts as failure. On failure the half-made item goes to Discard, and
// nullptr tells the caller to count the event as failed.
std::shared_ptr<outlook::AppointmentItem> ItemBuilder::Create(const ParsedEvent& event) {
  constexpr char kSource[] = "CvCalImport::CreateItem";
  lastExceptions_ = {};
  std::shared_ptr<outlook::AppointmentItem> item;
  const bool filled = CallGuarded(kSource, file_.name.c_str(), false, [&] {
    item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
        folder_->GetItems()->Add(outlook::ItemType::Appointment));
    return item && Fill(event, item);
  });
  if (filled) return item;
  Discard(item);
  return nullptr;
}

// Only an item with an entry ID is deleted, because one that was never saved has nothing stored to
// remove. A throw from Delete stays inside CallGuarded and does not reach the caller, which may
// itself be inside a catch.
void ItemBuilder::Discard(const std::shared_ptr<outlook::AppointmentItem>& item) {
  if (!item) return;
  CallGuarded("CvCalImport::DiscardItem", file_.name.c_str(), [&] {
    if (!item->EntryID().empty()) item->Delete();
  });
}

bool ItemBuilder::Fill(const ParsedEvent& event,
                       const std::shared_ptr<outlook::AppointmentItem>& item) {
  // Only a recurring event has its dates converted into its target zone, which its rule and
  // exceptions then use. For a single event, `target` is null.
  const bool recurring = IsRecurring(event);
  const std::string targetKey = file_.TargetZoneKey(event);
  const std::string* target = recurring ? &targetKey : nullptr;

  const auto start = file_.LocalDate(event.StartValue, event.StartTzid, target);
  // An item left at the default start would be an appointment on another day.
  if (!start) {
    LogError("CvCalImport::CreateItem_", 0, "the start \"%s\" is no date of the calendar",
             event.StartValue.c_str());
    return false;
  }
  item->SetStart(*start);
  // A reminder is set only when the lead is between 0 and INT32_MAX minutes and the start is not
  // in the past. For example, a lead of 15 on tomorrow's start gives a 15-minute reminder. For a
  // series, the start is checked without the target zone.
  const std::optional<int64_t> lead = file_.ReminderLead(event, *start, target);
  const auto future = [&] {
    const auto localStart =
        recurring ? file_.LocalDate(event.StartValue, event.StartTzid, nullptr) : start;
    return localStart &&
           OleDateToSeconds(*localStart) >= OleDateToSeconds(UtcToLocalSystem(NowUtc()));
  };
  if (lead && *lead >= 0 && *lead <= INT32_MAX && future()) {
    item->SetReminderSet(true);
    item->SetReminderMinutesBeforeStart(static_cast<int32_t>(*lead));
  } else {
    item->SetReminderSet(false);
  }

  // An end that does not convert falls back to the duration. A Duration of -1 marks an end that
  // should have come from EndValue, so in that case nothing is set.
  const auto end = file_.LocalDate(event.EndValue, event.EndTzid, target);
  if (end)
    item->SetEnd(*end);
  else if (event.Duration != -1)
    item->SetDuration(event.Duration);

  const auto atMidnight = [](std::optional<OleDate> date) {
    const auto parts = date ? SplitOleDate(*date) : std::nullopt;
    return parts && parts->hour == 0 && parts->minute == 0 && parts->second == 0;
  };
  // The item is all-day only for a date-only start of eight characters (YYYYMMDD) at midnight. It
  // also needs either a date-only end at midnight, or no end and a duration of 1440 minutes (one
  // day).
  if (event.StartValue.size() == 8 && atMidnight(start) &&
      ((end && event.EndValue.size() == 8 && atMidnight(end)) || (!end && event.Duration == 1440)))
    item->SetAllDayEvent(true);

  item->SetSensitivity(event.Sensitivity);
  item->SetImportance(event.Importance);
  item->SetBusyStatus(event.BusyStatus);
  if (!event.Categories.empty()) item->SetCategories(event.Categories);
  if (event.Description && !event.Description->empty()) item->SetBody(*event.Description);
  if (event.Summary && !event.Summary->empty()) item->SetSubject(*event.Summary);
  if (event.Location && !event.Location->empty()) item->SetLocation(*event.Location);
  if (event.Resources && !event.Resources->empty()) item->SetResources(*event.Resources);

  // The pattern has to exist before CreateExceptions can work on its occurrences. The zone comes
  // last because SetItemZone may save the item.
  if (recurring) {
    SetRecurrence(event, *item, targetKey);
    // The series is worth having without its exceptions.
    try {
      lastExceptions_ = CreateExceptions(event, item, targetKey, file_, applyExceptions_);
    } catch (...) {
      LogError("CvCalImport::CreateItem_", 0, "CreateExceptions raise exception");
    }
    SetItemZone(item, targetKey);
  }
  if (!event.Uid.empty()) SetMeetingUid(item, event.Uid);
  // The organizer is written as the sender address property, and only when `mapiUtils_` is there
  // to write it.
  if (event.OrganizerAddress && !event.OrganizerAddress->empty() && mapiUtils_)
    mapiUtils_->HrSetOneProp(item, outlook::kTagSenderEmailAddress,
                             outlook::Variant::Text(*event.OrganizerAddress), false);
  // Any attendee turns the appointment into a meeting.
  if (!event.Attendees.empty()) {
    const auto recipients = item->GetRecipients();
    for (const auto& address : event.Attendees) recipients->Add(address);
    item->SetMeetingStatus(outlook::MeetingStatus::kMeeting);
  }
  return true;
}

void ItemBuilder::SetRecurrence(const ParsedEvent& event, outlook::AppointmentItem& item,
                                const std::string& targetKey) {
  const RecurrenceRule& rule = event.Rule;
  const auto pattern = item.GetRecurrencePattern();
  // The caller must give a recurring event, whose rule holds a type, since the optional is
  // dereferenced unchecked.
  const outlook::RecurrenceType type = *rule.RecurrenceType;
  pattern->SetRecurrenceType(type);
  // Values below 1 mean the rule left the field out, so the pattern keeps whatever it has for that
  // field.
  const auto set = [](int32_t value, auto&& apply) {
    if (value >= 1) apply(value);
  };
  const auto interval = [&](int32_t value) { pattern->SetInterval(value); };
  const auto mask = [&](int32_t value) { pattern->SetDayOfWeekMask(value); };
  const auto day = [&](int32_t value) { pattern->SetDayOfMonth(value); };
  const auto instance = [&](int32_t value) { pattern->SetInstance(value); };
  const auto month = [&](int32_t value) { pattern->SetMonthOfYear(value); };
  // A yearly series every N years keeps its N: the store and the export know it.
  set(rule.Interval, interval);
  switch (type) {
    case outlook::RecurrenceType::kWeekly: set(rule.DayOfWeekMask, mask); break;
    case outlook::RecurrenceType::kMonthly: set(rule.DayOfMonth, day); break;
    case outlook::RecurrenceType::kMonthNth:
      set(rule.Instance, instance), set(rule.DayOfWeekMask, mask);
      break;
    case outlook::RecurrenceType::kYearly:
      set(rule.DayOfMonth, day), set(rule.MonthOfYear, month);
      break;
    case outlook::RecurrenceType::kYearNth:
      set(rule.Instance, instance), set(rule.DayOfWeekMask, mask), set(rule.MonthOfYear, month);
      break;
    default: break;
  }
  // Occurrences 0 means no end and a positive count is kept as a count. A negative count uses the
  // UNTIL date in the target zone, and if that date does not convert, the pattern's end is left as
  // it is. Without a date, a vCalendar 1.0 rule gets two occurrences and any other rule gets no
  // end.
  if (rule.Occurrences == 0) {
    pattern->SetNoEndDate(true);
  } else if (rule.Occurrences > 0) {
    pattern->SetOccurrences(rule.Occurrences);
  } else if (!rule.PatternEndDate.empty()) {
    if (const auto until = file_.LocalDate(rule.PatternEndDate, targetKey, &targetKey))
      pattern->SetPatternEndDate(*until);
  } else if (file_.parser->Version == CalendarVersion::kVCalendar10) {
    pattern->SetOccurrences(2);
  } else {
    pattern->SetNoEndDate(true);
  }
}

void ItemBuilder::SetItemZone(const std::shared_ptr<outlook::AppointmentItem>& item,
                              const std::string& targetKey) {
  constexpr char kSource[] = "CvCalImport::CreateItem_";
  const CalendarZones& zones = file_.parser->ZoneTable;
  const auto found = zones.find(targetKey);
  // Nothing is written when the zone is not in the file's table, is a system zone, or `mapiUtils_`
  // is missing.
  if (found == zones.end() || IsSystemTimezone(found->second) || !mapiUtils_) return;
  const TimeZoneRule& rule = found->second;
  std::u16string name;
  // The default zone keeps the name the options gave it. A vCalendar 1.0 zone is named from its
  // bias, with the sign flipped: Bias -120 gives "(GMT+02:00)", Bias 300 gives "(GMT-05:00)", and
  // 0 gives "(GMT+00:00)". Any other zone is named by its key.
  if (targetKey == kDefaultZoneKey) {
    name = defaultZoneName_;
  } else if (file_.parser->Version == CalendarVersion::kVCalendar10) {
    const int32_t bias = rule.Bias < 0 ? -rule.Bias : rule.Bias;
    char text[32];
    std::snprintf(text, sizeof text, "(GMT%c%02d:%02d)", rule.Bias < 1 ? '+' : '-', bias / 60,
                  bias % 60);
    name = platform::FromUtf8(text);
  } else {
    name = platform::FromUtf8(targetKey);
  }
  CallGuarded(kSource, file_.name.c_str(), [&] {
    // The item is saved first when it has no entry ID yet, before SetAppointmentTimezone is
    // called. A negative result is logged and the item is kept.
    if (item->EntryID().empty()) item->Save();
    const int result = SetAppointmentTimezone(item, mapiUtils_, rule, name);
    if (result < 0) LogError(kSource, result, "SetAppointmentTimezone failed");
  });
}

void ItemBuilder::SetMeetingUid(const std::shared_ptr<outlook::AppointmentItem>& item,
                                const std::string& uid) {
  if (!mapiUtils_) return;
  // A tag of 0 means the named property could not be resolved, so the UID is left unset. Otherwise
  // the UID is stored as a binary value made from its UTF-16 form.
  const outlook::PropertyTag tag =
      mapiUtils_->GetIDsFromNames(item, outlook::kPsetidMeeting, outlook::kLidGlobalObjectId, true);
  if (tag == 0) return;
  mapiUtils_->HrSetOneProp(item, outlook::WithType(tag, outlook::kPtBinary),
                           mapiUtils_->HrStringToArray(platform::FromUtf8(uid)), false);
}

}  // namespace mirelo
