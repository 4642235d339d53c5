#include "engine/export/event_writer.h"

#include "engine/core/calendar_date_text.h"
#include "engine/core/calendar_version.h"
#include "engine/core/category_list.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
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

const char* Priority(int32_t importance, int32_t version) {
  switch (importance) {
    case 0: return version == kICalendar20 ? "9" : "5";
    case 1: return version == kICalendar20 ? "5" : "3";
    case 2: return "1";
    default: return "";
  }
}

}  // namespace

std::u16string CleanParameterValue(std::u16string_view value) {
  std::u16string clean;
  clean.reserve(value.size());
  for (const char16_t c : value) {
    if ((c < 0x20 && c != u'\t') || c == 0x7F) continue;
    clean += c == u'"' ? u'\'' : c;
  }
  return clean;
}

EventWriter::EventWriter(LumoCharConverter& converter, std::string charsetSuffix,
                         std::u16string listSeparator, std::optional<int> firstDayOfWeek)
    : converter_(converter),
      charsetSuffix_(std::move(charsetSuffix)),
      listSeparator_(std::move(listSeparator)),
      firstDayOfWeek_(firstDayOfWeek) {}

std::string EventWriter::Bytes(std::u16string_view text) {
  std::string bytes;
  converter_.ToBytes(text, bytes);
  return bytes;
}

std::string EventWriter::Utf8Bytes(std::u16string_view text) {
  std::string bytes;
  converter_.ToBytes(text, bytes, u"UTF-8");
  return bytes;
}

// iCalendar text is escaped before it becomes bytes: in Shift_JIS, GBK and Big5 the
// second byte of a character may be a backslash.
void EventWriter::WriteText(std::string_view name, std::u16string_view value, std::string& buffer) {
  if (value.empty()) return;
  buffer += name;
  buffer += charsetSuffix_;
  if (version_ == kICalendar20) {
    buffer += ':';
    buffer += Bytes(EscapeText(value));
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
  if (version_ == kVCalendar10) {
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
    value += EscapeText(name);
  }
  if (value.empty()) return;
  buffer += "CATEGORIES";
  buffer += charsetSuffix_;
  buffer += ':';
  buffer += Bytes(value);
  buffer += kCrLf;
}

void EventWriter::WriteMeeting(outlook::SafeAppointmentItem& safeItem, std::string& buffer) {
  const bool ics = version_ == kICalendar20;
  const auto address = [&](std::u16string_view text) {
    return ics ? Utf8Bytes(text) : Bytes(text);
  };
  const std::u16string organizerAddress = TextOf(safeItem.Fields(outlook::kTagSenderEmailAddress));
  const std::string organizer = address(organizerAddress);
  if (!organizer.empty()) {
    if (ics) {
      const std::u16string name = TextOf(safeItem.Fields(outlook::kTagSenderName));
      buffer += "ORGANIZER;CN=\"" + Utf8Bytes(CleanParameterValue(name)) +
                "\":MAILTO:" + Utf8Bytes(EscapeText(organizerAddress)) + kCrLf;
    } else {
      buffer += "ATTENDEE;ROLE=ORGANIZER";
      buffer += kQuotedPrintable + QuotedPrintableEncode(organizer) + kCrLf;
    }
  }
  const auto recipients = safeItem.Recipients();
  const int32_t count = recipients ? recipients->Count() : 0;
  for (int32_t i = 1; i <= count; ++i) {
    const auto recipient = recipients->Item(i);
    const std::u16string recipientAddress = recipient->Address();
    const std::string bytes = address(recipientAddress);
    const int32_t type = recipient->Type();
    if (bytes.empty() || type == 0 || bytes == organizer) continue;
    if (ics) {
      buffer += "ATTENDEE;CN=\"" + Utf8Bytes(CleanParameterValue(recipient->Name())) +
                "\";ROLE=" + Role(type) + ":MAILTO:" + Utf8Bytes(EscapeText(recipientAddress)) +
                kCrLf;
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

bool EventWriter::WriteTime(std::string_view name, OleDate local, bool allDay,
                            std::string& buffer) {
  std::optional<std::string> value;
  if (zone_) {
    const OleDate shifted = ZoneShift(local);
    value = allDay ? FormatDate(shifted) : FormatDateTime(shifted, false);
  } else if (allDay) {
    value = FormatDate(local);
  } else {
    value = FormatDateTime(LocalToUtcSystem(local), true);
  }
  if (!value) {
    LogError(kSource, 0, "%.*s: the date %f is outside the calendar", static_cast<int>(name.size()),
             name.data(), local);
    return false;
  }
  buffer += name;
  if (allDay) buffer += ";VALUE=DATE";
  if (zone_ && version_ == kICalendar20) buffer += ";TZID=\"" + Bytes(zone_->identifier) + "\"";
  buffer += ':';
  buffer += *value;
  buffer += kCrLf;
  return true;
}

int EventWriter::WriteEvent(int32_t version, const std::shared_ptr<outlook::AppointmentItem>& item,
                            outlook::SafeAppointmentItem& safeItem,
                            const std::shared_ptr<outlook::MapiUtils>& utils, const EventZone* zone,
                            std::string& buffer) {
  version_ = version;
  const bool ics = version == kICalendar20;
  zone_ = zone && !zone->identifier.empty() && item->IsRecurring() ? zone : nullptr;
  const size_t begin = buffer.size();
  const auto fail = [&] {
    buffer.resize(begin);
    zone_ = nullptr;
    return -1;
  };

  buffer += "BEGIN:VEVENT\r\n";
  if (item->MeetingStatus() != 0) WriteMeeting(safeItem, buffer);
  WriteCategories(item->Categories(), buffer);
  switch (item->Sensitivity()) {
    case 2: buffer += "CLASS:PRIVATE\r\n"; break;
    case 3: buffer += "CLASS:CONFIDENTIAL\r\n"; break;
    default: break;
  }
  WriteText("DESCRIPTION", safeItem.Body(), buffer);

  const OleDate start = item->Start();
  if (item->ReminderSet()) {
    const int32_t minutes = item->ReminderMinutesBeforeStart();
    if (ics) {
      buffer += "BEGIN:VALARM\r\nTRIGGER:-PT" + std::to_string(minutes) +
                "M\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n";
    } else {
      const OleDate alarm = AddMinutes(start, -static_cast<int64_t>(minutes));
      const auto value = zone_ ? FormatDateTime(ZoneShift(alarm), false)
                               : FormatDateTime(LocalToUtcSystem(alarm), true);
      if (!value) {
        LogError(kSource, 0, "DALARM: the date %f is outside the calendar", alarm);
        return fail();
      }
      buffer += "DALARM:" + *value + "; ; ;Reminder\r\n";
    }
  }

  const bool allDay = ics && item->AllDayEvent();
  if (!WriteTime("DTEND", item->End(), allDay, buffer)) return fail();
  if (ics)
    buffer += "DTSTAMP:" + FormatDateTime(NowUtc(), true).value_or("19700101T000000Z") + kCrLf;
  if (!WriteTime("DTSTART", start, allDay, buffer)) return fail();
  WriteText("LOCATION", item->Location(), buffer);
  buffer += "PRIORITY:";
  buffer += Priority(item->Importance(), version);
  buffer += kCrLf;
  if (item->IsRecurring() &&
      !WriteRecurrence(version, *item->GetRecurrencePattern(), allDay, zone_,
                       zone_ ? Bytes(zone_->identifier) : std::string(), firstDayOfWeek_, buffer))
    return fail();
  WriteText("SUMMARY", item->Subject(), buffer);
  buffer += "TRANSP:";
  buffer += item->BusyStatus() == 0 ? (ics ? "TRANSPARENT" : "1") : (ics ? "OPAQUE" : "0");
  buffer += kCrLf;

  std::u16string uid = GetMeetingUID(item, outlook::Require(utils), false, uidWarned_);
  if (!uid.empty()) {
    buffer += "UID:" + Bytes(uid) + kCrLf;
  } else if (ics) {
    buffer += "UID:" + GenerateGlobalObjectId() + kCrLf;
  }
  if (ics) buffer += "X-MICROSOFT-CDO-IMPORTANCE:" + std::to_string(item->Importance()) + kCrLf;
  buffer += "END:VEVENT\r\n";
  zone_ = nullptr;
  return 0;
}

}  // namespace mirelo
