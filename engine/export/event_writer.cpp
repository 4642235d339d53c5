#include "engine/export/event_writer.h"

#include <algorithm>

#include "engine/core/calendar_date_text.h"
#include "engine/core/calendar_version.h"
#include "engine/core/category_list.h"
#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "engine/core/quoted_printable.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/text_escaping.h"
#include "engine/core/time_zone_conversion.h"
#include "engine/export/meeting_uid.h"
#include "engine/export/recurrence_writer.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalExport::WriteEvent";
constexpr char kCrLf[] = "\r\n";
constexpr char kQuotedPrintable[] = ";ENCODING=QUOTED-PRINTABLE:";

std::u16string TextOf(const outlook::Variant& value) {
  return value.GetKind() == outlook::Variant::Kind::Text ? value.AsText() : std::u16string();
}

const char* Role(int32_t type) {
  switch (type) {
    case 1: return "REQ-PARTICIPANT";
    case 2: return "OPT-PARTICIPANT";
    case 3: return "NON-PARTICIPANT";
    default: return "";
  }
}

const char* Priority(outlook::Importance importance, CalendarVersion version) {
  switch (importance) {
    case outlook::Importance::kLow: return version == CalendarVersion::kICalendar20 ? "9" : "5";
    case outlook::Importance::kNormal: return version == CalendarVersion::kICalendar20 ? "5" : "3";
    case outlook::Importance::kHigh: return "1";
    default: return "";
  }
}

// Control characters have no place in a value, and NUL ends it early in many
// readers; only those of `kept` stay. In text a tab and line breaks stay (escaping
// turns the breaks into "\\n").
constexpr std::u16string_view kTextControls = u"\t\r\n";

std::u16string WithoutControlCharacters(std::u16string_view value,
                                        std::u16string_view kept = kTextControls) {
  std::u16string clean;
  clean.reserve(value.size());
  for (const char16_t c : value)
    if ((c >= 0x20 && c != 0x7F) || kept.find(c) != std::u16string_view::npos) clean += c;
  return clean;
}

}  // namespace

std::u16string CleanParameterValue(std::u16string_view value) {
  std::u16string clean = WithoutControlCharacters(value, u"\t");
  std::replace(clean.begin(), clean.end(), u'"', u'\'');
  return clean;
}

EventWriter::EventWriter(LumoCharConverter& converter, std::string charsetSuffix,
                         std::u16string listSeparator)
    : converter_(converter),
      charsetSuffix_(std::move(charsetSuffix)),
      listSeparator_(std::move(listSeparator)) {}

std::string EventWriter::Bytes(std::u16string_view text) {
  std::string bytes;
  converter_.ToBytes(text, bytes);
  return bytes;
}

// iCalendar text is escaped before it becomes bytes: in Shift_JIS, GBK and Big5 the
// second byte of a character may be a backslash.
void EventWriter::WriteText(std::string_view name, std::u16string_view value, std::string& buffer) {
  if (value.empty()) return;
  buffer += name;
  buffer += charsetSuffix_;
  if (version_ == CalendarVersion::kICalendar20) {
    buffer += ':';
    buffer += Bytes(EscapeText(WithoutControlCharacters(value)));
  } else {
    buffer += kQuotedPrintable;
    buffer += QuotedPrintableEncode(Bytes(value));
  }
  buffer += kCrLf;
}

// iCalendar lists categories as separate text values joined by bare commas; an
// escaped comma would join them into one category for every other reader.
void EventWriter::WriteCategories(std::u16string_view categories, std::string& buffer) {
  if (categories.empty()) return;
  if (version_ == CalendarVersion::kVCalendar10) {
    std::u16string joined;
    size_t from = 0;
    for (size_t at = 0; !listSeparator_.empty() &&
                        (at = categories.find(listSeparator_, from)) != std::u16string_view::npos;
         from = at + listSeparator_.size()) {
      joined += categories.substr(from, at - from);
      joined += u';';
    }
    joined += categories.substr(from);
    WriteText("CATEGORIES", joined, buffer);
    return;
  }
  std::u16string value;
  for (const auto& name : SplitCategories(categories, listSeparator_)) {
    if (!value.empty()) value += u',';
    value += EscapeText(WithoutControlCharacters(name));
  }
  if (value.empty()) return;
  buffer += "CATEGORIES";
  buffer += charsetSuffix_;
  buffer += ':';
  buffer += Bytes(value);
  buffer += kCrLf;
}

// A calendar address is a URI: it is not escaped as text (a comma would read back
// as a backslash and a comma), and only what cannot stand in a line goes.
void EventWriter::WriteMeeting(outlook::SafeAppointmentItem& safeItem, std::string& buffer) {
  const bool ics = version_ == CalendarVersion::kICalendar20;
  const auto address = [&](std::u16string_view text) {
    return ics ? Bytes(WithoutControlCharacters(text, u"")) : Bytes(text);
  };
  // Names go out in the file's character set, as every other text of the file.
  const auto name = [&](std::u16string_view text) { return Bytes(CleanParameterValue(text)); };
  const std::string organizer = address(TextOf(safeItem.Fields(outlook::kTagSenderEmailAddress)));
  if (!organizer.empty()) {
    if (ics) {
      buffer += "ORGANIZER;CN=\"" + name(TextOf(safeItem.Fields(outlook::kTagSenderName))) +
                "\":MAILTO:" + organizer + kCrLf;
    } else {
      buffer += "ATTENDEE;ROLE=ORGANIZER";
      buffer += kQuotedPrintable + QuotedPrintableEncode(organizer) + kCrLf;
    }
  }
  const auto recipients = safeItem.Recipients();
  const int32_t count = recipients ? recipients->Count() : 0;
  for (int32_t i = 1; i <= count; ++i) {
    const auto recipient = recipients->Item(i);
    const std::string bytes = address(recipient->Address());
    const int32_t type = recipient->Type();
    if (bytes.empty() || type == 0 || bytes == organizer) continue;
    if (ics) {
      buffer += "ATTENDEE;CN=\"" + name(recipient->Name()) + "\";ROLE=" + Role(type) +
                ":MAILTO:" + bytes + kCrLf;
    } else {
      buffer += "ATTENDEE;ROLE=ATTENDEE";
      buffer += kQuotedPrintable + QuotedPrintableEncode(bytes) + kCrLf;
    }
  }
}

// A local time in the item's own zone: the system's local time re-based when the item
// lives in another zone.
OleDate EventWriter::ZoneShift(OleDate local) const {
  return zone_ ? ShiftToZone(*zone_, local) : local;
}

// An all-day value is a date of the calendar as Outlook shows it: it has no zone
// (iCalendar forbids one on a date), and shifting it into the item's zone would move
// it a day for every zone west of the system's. A timed value given as a UTC moment
// is written from that: its local time may be one the clocks pass twice.
bool EventWriter::WriteTime(std::string_view name, OleDate local, bool allDay, std::string& buffer,
                            std::optional<OleDate> utc) {
  std::optional<std::string> value;
  if (allDay) {
    value = FormatDate(local);
  } else if (zone_) {
    value = FormatDateTime(utc ? UtcToZone(*zone_, *utc) : ZoneShift(local), zone_->utc);
  } else {
    value = FormatDateTime(utc.value_or(LocalToUtcSystem(local)), true);
  }
  if (!value) {
    LogError(kSource, 0, "%.*s: the date %f is outside the calendar", static_cast<int>(name.size()),
             name.data(), local);
    return false;
  }
  buffer += name;
  if (allDay) {
    buffer += ";VALUE=DATE";
  } else if (zone_ && version_ == CalendarVersion::kICalendar20) {
    buffer += ";TZID=\"" + Bytes(zone_->identifier) + "\"";
  }
  buffer += ':';
  buffer += *value;
  buffer += kCrLf;
  return true;
}

int EventWriter::WriteEvent(CalendarVersion version,
                            const std::shared_ptr<outlook::AppointmentItem>& item,
                            outlook::SafeAppointmentItem& safeItem,
                            const std::shared_ptr<outlook::MapiUtils>& utils, const EventZone* zone,
                            std::string& buffer) {
  version_ = version;
  failureCause_ = DefaultString("IDS_ERR_ITEM_DATE");
  const bool ics = version == CalendarVersion::kICalendar20;
  zone_ = zone && !zone->identifier.empty() && item->IsRecurring() ? zone : nullptr;
  const size_t begin = buffer.size();
  const auto fail = [&] {
    buffer.resize(begin);
    zone_ = nullptr;
    return -1;
  };
  // The series and the events of its moved occurrences share one identifier.
  std::string uid = Bytes(GetMeetingUID(item, outlook::Require(utils), false, uidWarned_));
  if (uid.empty() && ics) uid = GenerateGlobalObjectId();
  if (!WriteOne(*item, safeItem, uid, std::nullopt, false, buffer)) return fail();
  if (ics && item->IsRecurring()) {
    // A moved occurrence is an event of its own that names the start it replaces;
    // an added date would lose its end to the series' duration.
    // The start it replaces is named as the series names its starts, a date or a time,
    // even when the occurrence itself became a day or a time of day.
    const bool seriesAllDay = item->AllDayEvent();
    const auto exceptions = item->GetRecurrencePattern()->Exceptions();
    const int32_t count = exceptions ? exceptions->Count() : 0;
    // An occurrence changed in place is such an event as well: it carries what it
    // holds of its own (subject, location, body, reminder, busy status).
    for (int32_t i = 1; i <= count; ++i) {
      const auto exception = exceptions->Item(i);
      if (exception->Deleted()) continue;
      // Its body is its own, read as the series' is, through the safe item.
      const auto occurrence = exception->GetAppointmentItem();
      safeItem.SetItem(occurrence);
      const bool written =
          WriteOne(*occurrence, safeItem, uid, exception->OriginalDate(), seriesAllDay, buffer);
      safeItem.SetItem(item);
      if (!written) return fail();
    }
  }
  zone_ = nullptr;
  return 0;
}

bool EventWriter::WriteOne(outlook::AppointmentItem& item, outlook::SafeAppointmentItem& safeItem,
                           const std::string& uid, std::optional<OleDate> recurrenceId,
                           bool seriesAllDay, std::string& buffer) {
  const bool ics = version_ == CalendarVersion::kICalendar20;
  buffer += "BEGIN:VEVENT\r\n";
  if (item.MeetingStatus() != outlook::MeetingStatus::kNonMeeting) WriteMeeting(safeItem, buffer);
  WriteCategories(item.Categories(), buffer);
  switch (item.Sensitivity()) {
    case outlook::Sensitivity::kPrivate: buffer += "CLASS:PRIVATE\r\n"; break;
    case outlook::Sensitivity::kConfidential: buffer += "CLASS:CONFIDENTIAL\r\n"; break;
    default: break;
  }
  WriteText("DESCRIPTION", safeItem.Body(), buffer);

  const OleDate start = item.Start();
  // Times the clocks pass twice (01:45 on the night summer time ends) name two
  // moments: the start is told by the end and the duration, the end is the start
  // and the duration.
  const int32_t duration = item.Duration();
  const OleDate startUtc = StartUtc(start, item.End(), duration);
  if (item.ReminderSet()) {
    const int32_t minutes = item.ReminderMinutesBeforeStart();
    if (ics) {
      buffer += "BEGIN:VALARM\r\nTRIGGER:-PT" + std::to_string(minutes) +
                "M\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n";
    } else {
      const OleDate alarm = AddMinutes(startUtc, -static_cast<int64_t>(minutes));
      const auto value = zone_ ? FormatDateTime(UtcToZone(*zone_, alarm), zone_->utc)
                               : FormatDateTime(alarm, true);
      if (!value) {
        LogError(kSource, 0, "DALARM: the date %f is outside the calendar", alarm);
        return false;
      }
      buffer += "DALARM:" + *value + "; ; ;Reminder\r\n";
    }
  }

  const bool allDay = ics && item.AllDayEvent();
  if (!(allDay ? WriteTime("DTEND", item.End(), true, buffer)
               : WriteTime("DTEND", start, false, buffer, AddMinutes(startUtc, duration))))
    return false;
  if (ics)
    buffer += "DTSTAMP:" + FormatDateTime(NowUtc(), true).value_or("19700101T000000Z") + kCrLf;
  if (!WriteTime("DTSTART", start, allDay, buffer, startUtc)) return false;
  WriteText("LOCATION", item.Location(), buffer);
  buffer += "PRIORITY:";
  buffer += Priority(item.Importance(), version_);
  buffer += kCrLf;
  if (recurrenceId) {
    if (!WriteTime("RECURRENCE-ID", *recurrenceId, ics && seriesAllDay, buffer)) return false;
  } else if (item.IsRecurring() && !ics && !VCalendarCanSay(*item.GetRecurrencePattern())) {
    LogError(kSource, 0,
             "'%s': the n-th of several weekdays of a month cannot be written in vCalendar 1.0; "
             "export it to iCalendar (.ics)",
             platform::ToUtf8(item.Subject()).c_str());
    failureCause_ = DefaultString("IDS_ERR_VCS_RULE");
    return false;
  } else if (item.IsRecurring() && !ics && !VCalendarCanSayDay(*item.GetRecurrencePattern())) {
    LogError(kSource, 0,
             "'%s': the 29th or 30th of a month in a series that meets a shorter February "
             "cannot be written in vCalendar 1.0; export it to iCalendar (.ics)",
             platform::ToUtf8(item.Subject()).c_str());
    failureCause_ = DefaultString("IDS_ERR_VCS_MONTH_DAY");
    return false;
  } else if (item.IsRecurring() && !ics && zone_ &&
             !VCalendarCanShift(*item.GetRecurrencePattern(), zone_->dayShift)) {
    LogError(kSource, 0,
             "'%s': a series of another zone whose rule cannot move to the other days it falls "
             "on in this file's zone cannot be written in one vCalendar 1.0 file",
             platform::ToUtf8(item.Subject()).c_str());
    failureCause_ = DefaultString("IDS_ERR_VCS_ZONE_RULE");
    return false;
  } else if (item.IsRecurring() &&
             !WriteRecurrence(version_, *item.GetRecurrencePattern(), allDay, zone_,
                              zone_ ? Bytes(zone_->identifier) : std::string(), buffer)) {
    return false;
  }
  WriteText("SUMMARY", item.Subject(), buffer);
  buffer += "TRANSP:";
  const bool free = item.BusyStatus() == outlook::BusyStatus::kFree;
  buffer += free ? (ics ? "TRANSPARENT" : "1") : (ics ? "OPAQUE" : "0");
  buffer += kCrLf;
  if (!uid.empty()) buffer += "UID:" + uid + kCrLf;
  if (ics)
    buffer +=
        "X-MICROSOFT-CDO-IMPORTANCE:" + std::to_string(static_cast<int32_t>(item.Importance())) +
        kCrLf;
  buffer += "END:VEVENT\r\n";
  return true;
}

}  // namespace mirelo
