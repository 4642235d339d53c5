/*
 * Turns the content lines of a calendar file into ParsedEvents and hands each one to a sink, one
 * VCALENDAR at a time. Parse finds each calendar. ParseVCALENDAR fixes the version and rebuilds
 * ZoneTable from the default zone and the zone definitions it meets. ParseVEVENT fills the shared
 * event_ one property at a time through the Read helpers, which read a line's parameters with
 * NextParam before its value with ReadValue. When an event ends, its zone keys are resolved
 * against ZoneTable, so the sink gets only keys present there.
 */
#include "engine/import/calendar_parser.h"

#include <vector>

#include "engine/core/category_list.h"
#include "engine/core/exception_guard.h"
#include "engine/core/known_time_zone.h"
#include "engine/core/log.h"
#include "engine/core/text_case.h"
#include "engine/import/date_value.h"
#include "engine/import/recurrence_rule_parser.h"
#include "engine/import/zone_definitions.h"

namespace mirelo {
namespace {

// Case-insensitive; names shorter than four characters never match.
bool EndsWithIcs(std::string_view name) {
  return name.size() >= 4 && AsciiUpperCase(name.substr(name.size() - 4)) == ".ICS";
}

bool StartsWithMailto(std::string_view value) {
  return value.size() >= 7 && AsciiUpperCase(value.substr(0, 7)) == "MAILTO:";
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again.
void ReplaceChar(std::u16string& text, char16_t from, std::u16string_view to) {
  for (size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, 1, to);
}

}  // namespace

// The list separator is read once here and used for every CATEGORIES value.
CalendarParser::CalendarParser(CalendarReader& reader, ParsedEventSink& sink, ImportCounts& counts,
                               const TimeZoneRule& defaultZone)
    : reader_(reader),
      lexer_(reader.Lexer()),
      sink_(sink),
      counts_(counts),
      defaultZone_(defaultZone),
      listSeparator_(UserListSeparator()) {}

ImportFlow CalendarParser::Parse() {
  // An exception in the loop gives kStop through the guard's fallback; FinishReports still runs
  // afterwards.
  const ImportFlow result =
      CallGuarded("CvCalImport::Parse", reader_.FileName().c_str(), ImportFlow::kStop, [&] {
        // Every calendar of the file is read, whatever stands between them: the events
        // were counted that way, and none may go missing unreported.
        while (reader_.FindProperty("BEGIN", "VCALENDAR")) {
          if (ParseVCALENDAR() == ImportFlow::kStop) return ImportFlow::kStop;
        }
        return ImportFlow::kGoOn;
      });
  reader_.FinishReports();
  return result;
}

ImportFlow CalendarParser::ParseVCALENDAR() {
  // The file name decides the version until a VERSION line says otherwise.
  Version = EndsWithIcs(reader_.FileName()) ? CalendarVersion::kICalendar20
                                            : CalendarVersion::kVCalendar10;
  // Zones are defined per calendar; the default key is always present, so ResolveZoneKey can fall
  // back to it.
  ZoneTable.clear();
  ZoneTable.emplace(kDefaultZoneKey, defaultZone_);
  while (lexer_.NextProperty()) {
    const std::string& name = lexer_.PropName;
    const bool v10 = Version == CalendarVersion::kVCalendar10;
    const bool v20 = Version == CalendarVersion::kICalendar20;
    if (name == "VERSION") {
      lexer_.ReadValue(kEncodingNone);
      const std::string value = lexer_.TrimmedValue();
      if (value == "1.0") {
        Version = CalendarVersion::kVCalendar10;
      } else if (value == "2.0") {
        Version = CalendarVersion::kICalendar20;
      } else {
        // An unknown version stops the whole file, calendars after this one included.
        reader_.ReportLine("Unknown version", true, kLevelWarning);
        return ImportFlow::kStop;
      }
    } else if ((v20 && (name == "CALSCALE" || name == "METHOD")) || name == "PRODID" ||
               (v10 && name == "GEO")) {
      // Nothing an Outlook item keeps.
    } else if (v10 && (name == "TZ" || name == "DAYLIGHT")) {
      // A TZ or DAYLIGHT line whose value cannot be read is skipped.
      if (lexer_.ReadValue(kEncodingNone)) {
        ZoneDefinitionParser zones(reader_, ZoneTable);
        if (name == "TZ")
          zones.ReadTz(lexer_.Value);
        else
          zones.ReadDaylight(lexer_.Value);
      }
    } else if (name == "BEGIN") {
      lexer_.ReadValue(kEncodingNone);
      const std::string value = lexer_.TrimmedValue();
      if (value == "VEVENT") {
        // An event that ParseVEVENT rejects is not handed on; only the sink's kStop ends the file.
        if (ParseVEVENT() && sink_.AddEvent(event_) == ImportFlow::kStop) return ImportFlow::kStop;
      } else if (v20 && value == "VTIMEZONE") {
        ZoneDefinitionParser(reader_, ZoneTable).ParseVTIMEZONE();
      } else if (value == "VTODO" || (v20 && (value == "VJOURNAL" || value == "VFREEBUSY"))) {
        // Known components Outlook items do not keep are skipped up to their END.
        reader_.FindProperty("END", value);
      } else {
        reader_.ReportLineFormatted(true, kLevelInfo, "skipping unknown grouping - %s",
                                    value.c_str());
        reader_.FindProperty("END", value);
      }
    } else if (name == "END") {
      // An END of anything else is ignored.
      if (reader_.ValueIs("VCALENDAR")) break;
    } else {
      reader_.ReportLine("Unknown VCALENDAR prop", true, kLevelInfo);
    }
  }
  // Also reached when the lines run out before END:VCALENDAR.
  return sink_.EndCalendar();
}

bool CalendarParser::ParseVEVENT() {
  // Reset so fields of the previous event never carry over.
  event_ = ParsedEvent{};
  while (lexer_.NextProperty()) {
    reader_.ResetProperty(Version);
    // A view compares lengths before bytes; std::string == const char* compared the
    // bytes of every name in the chain below, a seventh of an import's time. Not used
    // after a branch that reads further lines.
    const std::string_view name = lexer_.PropName;
    const bool v10 = Version == CalendarVersion::kVCalendar10;
    const bool v20 = Version == CalendarVersion::kICalendar20;
    if (name == "ATTACH" || name == "LAST-MODIFIED" || name == "PALARM" || name == "SEQUENCE" ||
        (v10 && name == "STATUS") || name == "URL" ||
        (v10 && (name == "AALARM" || name == "DCREATED" || name == "MALARM")) ||
        (v20 && (name == "COMMENT" || name == "CONTACT" || name == "CREATED" || name == "DTSTAMP" ||
                 name == "GEO" || name == "REQUEST-STATUS"))) {
      // Nothing an Outlook item keeps, or read elsewhere.
    } else if (name == "ATTENDEE") {
      if (v10)
        ReadAttendee10();
      else
        ReadParticipant20(false);
    } else if (v20 && name == "ORGANIZER") {
      ReadParticipant20(true);
    } else if (name == "CATEGORIES") {
      reader_.ApplyParams(false);
      auto text = DecodedValue(true);
      event_.Categories = text ? std::move(*text) : std::u16string();
      // Version 1.0 separates categories with ';' and 2.0 with ','; both become the user's
      // separator, so "Work;Home" with "," becomes "Work,Home".
      ReplaceChar(event_.Categories, v10 ? u';' : u',', listSeparator_);
    } else if (name == "CLASS") {
      lexer_.ReadValue(kEncodingNone);
      const std::string value = lexer_.TrimmedValue();
      if (value == "CONFIDENTIAL")
        event_.Sensitivity = outlook::Sensitivity::kConfidential;
      else if (value == "PRIVATE")
        event_.Sensitivity = outlook::Sensitivity::kPrivate;
    } else if (name == "DESCRIPTION") {
      reader_.ApplyParams(false);
      event_.Description = DecodedValue(true);
    } else if (name == "SUMMARY") {
      reader_.ApplyParams(false);
      event_.Summary = DecodedValue(true);
    } else if (name == "LOCATION") {
      reader_.ApplyParams(true);
      event_.Location = DecodedValue(true);
    } else if (name == "RESOURCES") {
      reader_.ApplyParams(true);
      event_.Resources = DecodedValue(false);
    } else if (v10 && name == "DALARM") {
      lexer_.ReadValue(kEncodingNone);
      std::vector<std::string> pieces;
      lexer_.SplitValue(';', pieces);
      // Only the first piece, the alarm time, is kept; an invalid time is reported and cleared.
      event_.AlarmTime = pieces.empty() ? std::string() : pieces.front();
      if (!IsValidDateReported(event_.AlarmTime)) event_.AlarmTime.clear();
    } else if (name == "DTSTART") {
      ReadDates(event_.StartValue, event_.StartTzid);
    } else if (name == "DTEND") {
      ReadDates(event_.EndValue, event_.EndTzid);
    } else if (v20 && name == "RECURRENCE-ID") {
      ReadDates(event_.RecurrenceId, event_.RecurrenceIdTzid);
    } else if (v20 && name == "STATUS") {
      // Only an override uses it: a cancelled occurrence is a deleted one.
      lexer_.ReadValue(kEncodingNone);
      event_.Cancelled = AsciiUpperCase(lexer_.TrimmedValue()) == "CANCELLED";
    } else if (v20 && name == "DURATION") {
      lexer_.ReadValue(kEncodingNone);
      // -1 marks a missing or invalid duration; a negative duration is reported and treated the
      // same way.
      int32_t minutes = -1;
      if (!ParseDuration(lexer_.TrimmedValue(), minutes) || minutes < 0) {
        reader_.ReportLine("Invalid duration", true, kLevelWarning);
        minutes = -1;
      }
      event_.Duration = minutes;
    } else if (name == "EXDATE") {
      ReadExDate();
    } else if (name == "RDATE") {
      ReadRDate();
    } else if (name == "PRIORITY") {
      ReadPriority();
    } else if (name == "RELATED-TO") {
      reader_.ReportLine("Ingnoring:", true, kLevelInfo);
    } else if (name == "TRANSP") {
      ReadTransp();
    } else if (name == "UID") {
      lexer_.ReadValue(kEncodingNone);
      event_.Uid = lexer_.Value;
    } else if (name == "RRULE") {
      if (lexer_.ReadValue(kEncodingNone)) {
        if (v10)
          ParseRRULE10(lexer_.Value, event_.Rule, reader_);
        else
          ParseRRULE20(lexer_.Value, event_.Rule, reader_);
      }
    } else if (name == "EXRULE") {
      reader_.ReportLine("Exception Rule not supported", true, kLevelWarning);
    } else if (name == "BEGIN") {
      lexer_.ReadValue(kEncodingNone);
      const std::string value = lexer_.TrimmedValue();
      if (value == "VALARM") {
        ParseVALARM();
      } else {
        reader_.ReportLine("skipping unknown grouping", true, kLevelInfo);
        reader_.FindProperty("END", value);
      }
    } else if (name == "END") {
      if (reader_.ValueIs("VEVENT")) break;
    } else if (v20 && name == "X-MICROSOFT-CDO-IMPORTANCE") {
      lexer_.ReadValue(kEncodingNone);
      bool bad = false;
      // An unreadable value gives 1, and any number outside 0 to 2 becomes normal importance.
      const int32_t importance = lexer_.ValueAsInteger(1, bad);
      // Outlook knows three importances; another number would fail the whole item.
      event_.Importance = importance >= 0 && importance <= 2
                              ? static_cast<outlook::Importance>(importance)
                              : outlook::Importance::kNormal;
    } else if (name.starts_with("X-")) {
      // Other programs' private properties.
    } else {
      reader_.ReportLine("Unknown VEVENT Prop", true, kLevelInfo);
    }
  }

  // Without a start the end is used as the start; with neither, the event counts as failed and is
  // not handed on.
  if (event_.StartValue.empty()) {
    if (event_.EndValue.empty()) {
      LogWarning("ParseVEVENT", 0, "No START and END - skipping event");
      ++counts_.failed;
      return false;
    }
    event_.StartValue = event_.EndValue;
    event_.StartTzid = event_.EndTzid;
  }
  // Keys are resolved only after all lines are read, once every date of the event is known.
  ResolveZoneKey(event_.StartTzid);
  ResolveZoneKey(event_.EndTzid);
  if (!event_.RecurrenceId.empty()) ResolveZoneKey(event_.RecurrenceIdTzid);
  for (auto& date : event_.ExDates) ResolveZoneKey(date.zoneKey);
  for (auto& date : event_.RDates) ResolveZoneKey(date.zoneKey);
  return true;
}

// Only TRIGGER is read; false when the lines run out before END:VALARM.
bool CalendarParser::ParseVALARM() {
  while (lexer_.NextProperty()) {
    const std::string& name = lexer_.PropName;
    if (name == "TRIGGER") {
      ReadTrigger();
    } else if (name == "END") {
      if (reader_.ValueIs("VALARM")) return true;
      reader_.ReportLine("expected END:VARALM", true, kLevelWarning);
    }
  }
  return false;
}

void CalendarParser::ReadTrigger() {
  bool absolute = false;
  // When VALUE is given more than once, the last one decides between a date-time and a duration.
  while (lexer_.NextParam(true)) {
    const std::string value = lexer_.ParamValueUnquoted();
    if (lexer_.ParamName == "RELATED" && value == "END") {
      // The reminder is still placed before the start: Outlook has no other.
      reader_.ReportLine("RELATED:END not supported", true, kLevelInfo);
    } else if (lexer_.ParamName == "VALUE" && value == "DATE-TIME") {
      absolute = true;
    } else if (lexer_.ParamName == "VALUE" && value == "DURATION") {
      absolute = false;
    }
  }
  if (!lexer_.ReadValue(kEncodingNone)) return;
  // Any readable value replaces an earlier alarm; an invalid duration leaves the offset at 1 with
  // no time.
  event_.AlarmOffset = 1;
  event_.AlarmTime.clear();
  const std::string value = lexer_.TrimmedValue();
  if (absolute) {
    event_.AlarmTime = value;
    if (!IsValidDateReported(event_.AlarmTime)) event_.AlarmTime.clear();
    return;
  }
  int32_t minutes = 1;
  if (!ParseDuration(value, minutes)) {
    reader_.ReportLine("Invalid duraton", true, kLevelWarning);
    return;
  }
  event_.AlarmOffset = minutes;
  // A positive offset is kept, but it is reported.
  if (minutes > 0) reader_.ReportLine("duraton must be negative", true, kLevelWarning);
}

void CalendarParser::ReadAttendee10() {
  bool organizer = false;
  while (lexer_.NextParam(true)) {
    if (lexer_.ParamName == "ROLE") {
      const std::string role = lexer_.ParamValueUnquoted();
      // With several ROLE parameters the last one decides.
      if (role == "ATTENDEE")
        organizer = false;
      else if (role == "ORGANIZER")
        organizer = true;
      else
        reader_.ReportLine("Ignoring ATTENDEE.ROLE", true, kLevelInfo);
    } else if (!reader_.ApplyParam() && reader_.FirstOfItsName()) {
      reader_.ReportLineFormatted(false, kLevelInfo, "Ignoring ATTENDEE.%s=%s",
                                  lexer_.ParamName.c_str(), lexer_.ParamValue.c_str());
    }
  }
  if (!lexer_.ReadValue(reader_.Encoding)) return;
  auto address = reader_.DecodeValue(lexer_.TrimmedValue(), -1, {}, false);
  // The organizer's address is stored even when empty or undecodable; attendees are added only
  // with a non-empty address.
  if (organizer)
    event_.OrganizerAddress = std::move(address);
  else if (address && !address->empty())
    event_.Attendees.push_back(std::move(*address));
}

void CalendarParser::ReadParticipant20(bool organizer) {
  const char* label = organizer ? "ORGANIZER" : "ATTENDEE";
  while (lexer_.NextParam(true)) {
    const std::string& param = lexer_.ParamName;
    // The common name is dropped without a report.
    if (param == "CN") continue;
    if (!organizer && param == "ROLE") {
      const std::string role = lexer_.ParamValueUnquoted();
      if (role != "REQ-PARTICIPANT" && role != "OPT-PARTICIPANT" && role != "NON-PARTICIPANT")
        reader_.ReportLine("Ignoring ATTENDEE.ROLE", true, kLevelInfo);
    } else if (!organizer && param == "RSVP") {
      // An answer is not asked for when an item is imported.
    } else if (!reader_.ApplyParam() && reader_.FirstOfItsName()) {
      reader_.ReportLineFormatted(false, kLevelInfo, "Ignoring %s.%s=%s", label, param.c_str(),
                                  lexer_.ParamValue.c_str());
    }
  }
  if (!lexer_.ReadValue(reader_.Encoding)) return;
  std::string value = lexer_.TrimmedValue();
  // Many services write the scheme in lower case.
  if (StartsWithMailto(value))
    value.erase(0, 7);
  else if (!value.empty())
    reader_.ReportLine("prop value has no \"MAILTO:\"", true, kLevelInfo);
  auto address = reader_.DecodeValue(value, -1, {}, false);
  if (organizer)
    event_.OrganizerAddress = std::move(address);
  else if (address && !address->empty())
    event_.Attendees.push_back(std::move(*address));
}

std::optional<std::u16string> CalendarParser::DecodedValue(bool unescape) {
  if (!lexer_.ReadValue(reader_.Encoding)) return std::nullopt;
  return reader_.DecodeValue(lexer_.Value, -1, {}, unescape);
}

std::string CalendarParser::ReadDateParams(bool* periods) {
  // Version 1.0 dates have no TZID, so all of them share the key that names the file's TZ and
  // DAYLIGHT zone.
  if (Version == CalendarVersion::kVCalendar10) return kVCal10ZoneKey;
  std::string zoneKey;
  while (lexer_.NextParam(true)) {
    if (lexer_.ParamName == "TZID")
      zoneKey = lexer_.ParamValueUnquoted();
    else if (periods && lexer_.ParamName == "VALUE" &&
             AsciiUpperCase(lexer_.ParamValueUnquoted()) == "PERIOD")
      *periods = true;
  }
  // Empty when there is no TZID; ResolveZoneKey turns that into the default key.
  return zoneKey;
}

// An unreadable or invalid date leaves `value` and `zoneKey` as they were.
void CalendarParser::ReadDates(std::string& value, std::string& zoneKey) {
  std::string key = ReadDateParams();
  if (!lexer_.ReadValue(kEncodingNone)) return;
  std::string date = lexer_.TrimmedValue();
  if (!IsValidDateReported(date)) return;
  value = std::move(date);
  zoneKey = std::move(key);
}

void CalendarParser::ReadExDate() {
  std::string key = ReadDateParams();
  if (!lexer_.ReadValue(kEncodingNone)) return;
  std::vector<std::string> pieces;
  lexer_.SplitValue(Version == CalendarVersion::kVCalendar10 ? ';' : ',', pieces);
  // Each invalid piece is reported and dropped on its own; the valid pieces share the line's zone
  // key.
  for (auto& piece : pieces)
    if (IsValidDateReported(piece)) event_.ExDates.push_back({std::move(piece), key});
}

void CalendarParser::ReadRDate() {
  bool periods = false;
  std::string key = ReadDateParams(&periods);
  if (!lexer_.ReadValue(kEncodingNone)) return;
  std::vector<std::string> pieces;
  lexer_.SplitValue(Version == CalendarVersion::kVCalendar10 ? ';' : ',', pieces);
  for (auto& piece : pieces) {
    RDate date{{}, key, {}, {}};
    if (periods) {
      // With VALUE=PERIOD each piece is a start with an end or a duration; a bad piece is reported
      // and skipped.
      if (!ParsePeriod(piece, date.date, date.periodEnd, date.periodDuration)) {
        reader_.ReportLineFormatted(false, kLevelWarning, "Invalid period \"%s\"", piece.c_str());
        continue;
      }
    } else {
      if (!IsValidDateReported(piece)) continue;
      date.date = std::move(piece);
    }
    event_.RDates.push_back(std::move(date));
  }
}

void CalendarParser::ReadPriority() {
  lexer_.ReadValue(kEncodingNone);
  // In 2.0, priorities 1 to 4 give high, 5 to 8 normal and 9 or more low; in 1.0, 1 to 2 give
  // high, 3 to 4 normal and 5 or more low. Values below 1 leave the importance unchanged, and an
  // unreadable value gives the normal fallback.
  const int32_t fallback = Version == CalendarVersion::kVCalendar10 ? 3 : 5;
  const int32_t limit = Version == CalendarVersion::kVCalendar10 ? 5 : 9;
  bool bad = false;
  const int32_t priority = lexer_.ValueAsInteger(fallback, bad);
  if (priority < 1) return;
  if (priority < fallback)
    event_.Importance = outlook::Importance::kHigh;
  else if (priority < limit)
    event_.Importance = outlook::Importance::kNormal;
  else
    event_.Importance = outlook::Importance::kLow;
}

void CalendarParser::ReadTransp() {
  lexer_.ReadValue(kEncodingNone);
  if (Version == CalendarVersion::kVCalendar10) {
    bool bad = false;
    // Version 1.0 gives a number: 0, or an unreadable value, means busy; any other number means
    // free.
    event_.BusyStatus = lexer_.ValueAsInteger(0, bad) == 0 ? outlook::BusyStatus::kBusy
                                                           : outlook::BusyStatus::kFree;
    return;
  }
  const std::string value = AsciiUpperCase(lexer_.TrimmedValue());
  if (value == "TRANSPARENT")
    event_.BusyStatus = outlook::BusyStatus::kFree;
  else if (value == "OPAQUE")
    event_.BusyStatus = outlook::BusyStatus::kBusy;
  else
    reader_.ReportLine("Invalid value", true, kLevelWarning);
}

bool CalendarParser::IsValidDateReported(std::string_view text) {
  if (IsValidDate(text)) return true;
  reader_.ReportLineFormatted(false, kLevelWarning, "Invalid date \"%.*s\"",
                              static_cast<int>(text.size()), text.data());
  return false;
}

// An empty key or an unknown zone name falls back to the default key; a well-known zone name is
// added to ZoneTable with its known rule.
void CalendarParser::ResolveZoneKey(std::string& zoneKey) {
  if (zoneKey.empty()) {
    zoneKey = kDefaultZoneKey;
    return;
  }
  if (ZoneTable.find(zoneKey) != ZoneTable.end()) return;
  // Many services name a well-known zone without describing it; read in the
  // default zone, each of their dates would move by the difference.
  if (const auto rule = KnownZoneRule(zoneKey)) {
    ZoneTable.emplace(zoneKey, *rule);
  } else {
    zoneKey = kDefaultZoneKey;
  }
}

}  // namespace mirelo
