/*
 * Tests of the calendar import parser, each built the same way: a ParsedFile is made from calendar
 * text and an optional file name, and its events, log records, failure count, zone table, user
 * messages and import result are checked. IcsEvent and VcsEvent supply whole calendar texts for
 * the event lines they are given, so the cases differ only in those lines. The file name and any
 * VERSION line decide whether a file reads as iCalendar 2.0 or vCalendar 1.0, which changes how
 * PRIORITY, STATUS, CATEGORIES and dates are taken. The final test checks that damaged input ends
 * with bounded logs and the expected counts.
 */
#include <gtest/gtest.h>

#include "engine/core/category_list.h"
#include "engine/core/known_time_zone.h"
#include "engine/import/date_value.h"
#include "platform/utf.h"
#include "tests/engine/import/import_harness.h"

namespace {

using mirelo::kDefaultZoneKey;
using mirelo::kLevelInfo;
using mirelo::kLevelWarning;
using mirelo::KnownZoneRule;
using mirelo::kVCal10ZoneKey;
using mirelo::TimeZoneRule;
using mirelo::outlook::BusyStatus;
using mirelo::outlook::Importance;
using mirelo::outlook::Sensitivity;
using mirelo::test::IcsEvent;
using mirelo::test::ParsedFile;
using mirelo::test::VcsEvent;

// Short names for the Importance values, so the priority tables below keep several cases on a
// line.
constexpr Importance kLow = Importance::kLow;
constexpr Importance kNormal = Importance::kNormal;
constexpr Importance kHigh = Importance::kHigh;

std::string Utf8(const std::optional<std::u16string>& text) {
  return text ? platform::ToUtf8(*text) : "<none>";
}

TEST(CalendarParser, ReadsEveryKeptPropertyOfAnICalendarEvent) {
  const ParsedFile file(
      IcsEvent("UID:abc-1@example.org\r\n"
               "SUMMARY:Team\\, weekly\\nsync\r\n"
               "DESCRIPTION:Agenda: C:\\\\new\r\n"
               "LOCATION;ALTREP=\"http://x\":Room 1\r\n"
               "RESOURCES:Projector\\,Screen\r\n"
               "CATEGORIES:Work\r\n"
               "CATEGORIES:Home,Sport\r\n"
               "CLASS:CONFIDENTIAL\r\n"
               "TRANSP:transparent\r\n"
               "PRIORITY:2\r\n"
               "DTSTART;TZID=\"Europe/Berlin\":20240105T090000\r\n"
               "DURATION:PT1H30M\r\n"
               "EXDATE:20240112T090000,,20240119T090000\r\n"
               "RDATE;VALUE=PERIOD:20240201T100000Z/PT2H,20240202T100000Z/20240202T110000Z\r\n"
               "ORGANIZER;CN=\"Boss: Big\":mailto:boss@example.org\r\n"
               "ATTENDEE;ROLE=REQ-PARTICIPANT;CN=\"Doe: John\":mailto:j@x.org\r\n"
               "ATTENDEE;RSVP=TRUE:MAILTO:k@x.org\r\n"
               "ATTENDEE:l@x.org\r\n"
               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
               "X-MICROSOFT-CDO-IMPORTANCE:2\r\n"));
  ASSERT_EQ(file.events.events.size(), 1u);
  const auto& event = file.Only();
  EXPECT_EQ(event.Uid, "abc-1@example.org");
  // The file holds "\," and "\n" escapes; they are read as a comma and a newline.
  EXPECT_EQ(Utf8(event.Summary), "Team, weekly\nsync");
  // The doubled backslash in the file reads as a single backslash.
  EXPECT_EQ(Utf8(event.Description), "Agenda: C:\\new");
  EXPECT_EQ(Utf8(event.Location), "Room 1");
  EXPECT_EQ(Utf8(event.Resources), "Projector\\,Screen");  // not TEXT-unescaped
  // Two CATEGORIES lines: only the second is kept, and its comma becomes the user list separator.
  EXPECT_EQ(event.Categories, u"Home" + mirelo::UserListSeparator() + u"Sport");
  EXPECT_EQ(event.Sensitivity, Sensitivity::kConfidential);
  // TRANSP:transparent is matched whatever its case and gives a free status.
  EXPECT_EQ(event.BusyStatus, BusyStatus::kFree);
  EXPECT_EQ(event.Importance, Importance::kHigh);  // the last of PRIORITY and the CDO importance
  EXPECT_EQ(event.StartValue, "20240105T090000");
  EXPECT_EQ(event.StartTzid, "Europe/Berlin");  // no VTIMEZONE defines it, but it is known
  // With DURATION and no DTEND the end stays empty and the length is held in minutes: PT1H30M is
  // 60 + 30 = 90.
  EXPECT_EQ(event.EndValue, "");
  EXPECT_EQ(event.Duration, 90);
  // The empty value between the two commas is dropped, so the second date sits at index 1.
  ASSERT_EQ(event.ExDates.size(), 2u);
  EXPECT_EQ(event.ExDates[1].date, "20240119T090000");
  // The two RDATE periods use both forms: start with a duration, and start with an end.
  ASSERT_EQ(event.RDates.size(), 2u);
  EXPECT_EQ(event.RDates[0].date, "20240201T100000Z");
  EXPECT_EQ(event.RDates[0].periodDuration, "PT2H");
  EXPECT_EQ(event.RDates[1].periodEnd, "20240202T110000Z");
  EXPECT_EQ(Utf8(event.OrganizerAddress), "boss@example.org");
  ASSERT_EQ(event.Attendees.size(), 3u);
  EXPECT_EQ(event.Attendees[0], u"j@x.org");  // a quoted ':' does not end the parameters
  EXPECT_EQ(event.Attendees[1], u"k@x.org");
  EXPECT_EQ(event.Attendees[2], u"l@x.org");
  // The third attendee has no "mailto:" prefix; this is logged at info level and the address is
  // still kept.
  EXPECT_TRUE(file.log.Has(kLevelInfo, "prop value has no \"MAILTO:\""));
  // TRIGGER:-PT15M is stored as an offset of -15 minutes.
  EXPECT_EQ(event.AlarmOffset, -15);
  EXPECT_EQ(file.counts.failed, 0);
  EXPECT_EQ(file.result, mirelo::ImportFlow::kGoOn);
}

// ATTENDEE.PARTSTAT appears with three different values over two events but is told once for the
// file; ORGANIZER.PARTSTAT is a different property and gets its own note.
TEST(CalendarParser, AnIgnoredParameterIsToldOnceAFile) {
  const ParsedFile file(IcsEvent("DTSTART:20240101\r\n"
                                 "ATTENDEE;PARTSTAT=ACCEPTED:mailto:a@x.org\r\n"
                                 "ATTENDEE;PARTSTAT=DECLINED:mailto:b@x.org\r\n"
                                 "ORGANIZER;PARTSTAT=ACCEPTED:mailto:c@x.org\r\n") +
                        IcsEvent("DTSTART:20240102\r\nATTENDEE;PARTSTAT=X:mailto:d@x.org\r\n"));
  // Records are counted by prefix, because each logged text ends with a different parameter value.
  int told = 0;
  for (const auto& record : file.log.records)
    if (record.text.starts_with("Ignoring ATTENDEE.PARTSTAT")) ++told;
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(file.log.Has(kLevelInfo, "Ignoring ORGANIZER.PARTSTAT=ACCEPTED"));
  EXPECT_EQ(file.events.events.size(), 2u);
}

TEST(CalendarParser, ReadsAVCalendarEvent) {
  // The soft line break "=" before CRLF joins "Caf=E9 " and "au lait" into one value before the
  // windows-1252 byte is decoded.
  const ParsedFile file(
      VcsEvent("SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=windows-1252:Caf=E9 =\r\n"
               "au lait\r\n"
               "DTSTART:20240105T090000\r\n"
               "DTEND:20240105T100000\r\n"
               "CATEGORIES:Work;Home\r\n"
               "ATTENDEE;ROLE=ORGANIZER:boss@example.org\r\n"
               "ATTENDEE;ROLE=ATTENDEE;EXPECT=REQUIRE:j@x.org\r\n"
               "ATTENDEE:k@x.org\r\n"
               "DALARM:20240105T084500;PT5M;2;Wake up\r\n"
               "TRANSP:1\r\n"
               "PRIORITY:5\r\n"
               "CLASS:private\r\n"),
      "test.vcs");
  const auto& event = file.Only();
  EXPECT_EQ(Utf8(event.Summary), "Caf\xC3\xA9 au lait");
  EXPECT_EQ(event.StartTzid, kDefaultZoneKey);  // no TZ line: the default zone
  EXPECT_EQ(event.EndValue, "20240105T100000");
  // In vCalendar 1.0 categories are separated by ';'.
  EXPECT_EQ(event.Categories, u"Work" + mirelo::UserListSeparator() + u"Home");
  // The attendee with ROLE=ORGANIZER becomes the organizer and is not counted, which leaves two
  // attendees.
  EXPECT_EQ(Utf8(event.OrganizerAddress), "boss@example.org");
  ASSERT_EQ(event.Attendees.size(), 2u);
  EXPECT_TRUE(file.log.Has(kLevelInfo, "Ignoring ATTENDEE.EXPECT=REQUIRE"));
  // DALARM's first field is kept as the alarm time.
  EXPECT_EQ(event.AlarmTime, "20240105T084500");
  // TRANSP:1 gives a free status, and in vCalendar 1.0 PRIORITY:5 is low.
  EXPECT_EQ(event.BusyStatus, BusyStatus::kFree);
  EXPECT_EQ(event.Importance, Importance::kLow);
  EXPECT_EQ(event.Sensitivity, Sensitivity::kNormal);  // values are compared in their own case
}

TEST(CalendarParser, AnOverrideNamesItsOccurrenceAndMayCancelIt) {
  struct Case {
    const char* name;
    std::string text, fileName;
    std::string recurrenceId, zoneKey;
    bool cancelled;
  };
  // In iCalendar the override keeps its TZID zone and a lowercase STATUS cancels it; a plain date
  // falls to the default zone; a date in another form leaves the event with no override. The
  // vCalendar case keeps neither the occurrence nor the cancellation.
  const std::vector<Case> cases = {
      {"an override in a zone the file names",
       IcsEvent("UID:u\r\nRECURRENCE-ID;TZID=Europe/Berlin:20240112T090000\r\n"
                "DTSTART:20240112T100000\r\nSTATUS:cancelled\r\n"),
       "test.ics", "20240112T090000", "Europe/Berlin", true},
      {"a date without a zone, confirmed",
       IcsEvent("RECURRENCE-ID;VALUE=DATE:20240112\r\nDTSTART:20240112\r\n"
                "STATUS:CONFIRMED\r\n"),
       "test.ics", "20240112", kDefaultZoneKey, false},
      {"a bad date is no override", IcsEvent("RECURRENCE-ID:2024-01-12\r\nDTSTART:20240112\r\n"),
       "test.ics", "", "", false},
      // vCalendar 1.0 knows neither, and its STATUS has no cancelled occurrence.
      {"vCalendar 1.0",
       VcsEvent("RECURRENCE-ID:20240112T090000\r\nDTSTART:20240112T100000\r\n"
                "STATUS:CANCELLED\r\n"),
       "test.vcs", "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedFile file(c.text, c.fileName);
    const auto& event = file.Only();
    EXPECT_EQ(event.RecurrenceId, c.recurrenceId);
    EXPECT_EQ(event.RecurrenceIdTzid, c.zoneKey);
    EXPECT_EQ(event.Cancelled, c.cancelled);
  }
}

// The calendar's version decides how PRIORITY reads: 6 is low in vCalendar 1.0 and
// normal in iCalendar 2.0.
TEST(CalendarParser, VersionComesFromTheNameUntilAVersionLineSaysOtherwise) {
  struct Case {
    std::string name, version;
    Importance importance;
  };
  // The extension is matched whatever its case, a VERSION line overrides the name, and a name that
  // is neither .ics nor .vcs reads as vCalendar 1.0.
  const Case cases[] = {
      {"a.ICS", "", kNormal},
      {"a.vcs", "", kLow},
      {"a.vcs", "VERSION:2.0\r\n", kNormal},
      {"a.ics", "VERSION:1.0\r\n", kLow},
      {"notes.txt", "", kLow},
  };
  for (const auto& c : cases) {
    const ParsedFile file("BEGIN:VCALENDAR\r\n" + c.version +
                              "BEGIN:VEVENT\r\nDTSTART:20240101T100000\r\nPRIORITY:6\r\n"
                              "END:VEVENT\r\nEND:VCALENDAR\r\n",
                          c.name);
    ASSERT_EQ(file.events.events.size(), 1u) << c.name << c.version;
    EXPECT_EQ(file.Only().Importance, c.importance) << c.name << c.version;
  }
}

TEST(CalendarParser, PriorityMapsToImportance) {
  struct Case {
    std::string name, value;
    Importance importance;
  };
  // iCalendar: 1 to 4 are high, 0, 5 and 8 normal, 9 low, and text that is no number normal.
  // vCalendar: 2 is high, 3 and 4 normal, 5 low, and the out-of-range -1 normal.
  const Case cases[] = {
      {"a.ics", "0", kNormal}, {"a.ics", "1", kHigh},   {"a.ics", "4", kHigh},
      {"a.ics", "5", kNormal}, {"a.ics", "8", kNormal}, {"a.ics", "9", kLow},
      {"a.ics", "x", kNormal}, {"a.vcs", "2", kHigh},   {"a.vcs", "3", kNormal},
      {"a.vcs", "4", kNormal}, {"a.vcs", "5", kLow},    {"a.vcs", "-1", kNormal},
  };
  for (const auto& c : cases) {
    const ParsedFile file("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101\r\nPRIORITY:" +
                              c.value + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                          c.name);
    EXPECT_EQ(file.Only().Importance, c.importance) << c.name << " " << c.value;
  }
}

TEST(CalendarParser, EventsWithoutStartOrEnd) {
  // Only an end: it is the start too.
  const ParsedFile endOnly(IcsEvent("DTEND;TZID=X:20240101T100000\r\n"));
  EXPECT_EQ(endOnly.Only().StartValue, "20240101T100000");
  EXPECT_EQ(endOnly.Only().StartTzid, kDefaultZoneKey);

  // A date in another form is reported; without any other date the event fails.
  const ParsedFile badDate(IcsEvent("DTSTART:2024-01-01\r\nSUMMARY:x\r\n"));
  EXPECT_TRUE(badDate.events.events.empty());
  EXPECT_EQ(badDate.counts.failed, 1);
  EXPECT_TRUE(badDate.log.Has(kLevelWarning, "Invalid date \"2024-01-01\""));
  EXPECT_TRUE(badDate.log.Has(kLevelWarning, "No START and END - skipping event"));

  // A UTC value keeps its final Z.
  const ParsedFile utc(IcsEvent("DTSTART:20240101T100000Z\r\n"));
  EXPECT_EQ(utc.Only().StartValue, "20240101T100000Z");
}

TEST(CalendarParser, ZonesNamedWithoutADefinition) {
  // A zone named for an event's start, with the rule the table must hold for it
  // (nothing when the date must fall to the default zone).
  struct Case {
    std::string tzid;
    std::optional<TimeZoneRule> rule;
    // Empty unless a case needs a VTIMEZONE block in front of the event.
    std::string definitions = "";
  };
  // The block below sets an offset of +0100, 60 minutes east of UTC, which the table is expected
  // to hold as Bias -60.
  TimeZoneRule defined;
  defined.Bias = -60;
  // An IANA name, a Windows zone name, and a display name that must resolve to Asia/Tokyo's rule
  // all count as known. An unknown name falls to the default zone and gets no entry in the table.
  const Case cases[] = {
      {"America/New_York", KnownZoneRule("America/New_York")},
      {"Eastern Standard Time", KnownZoneRule("Eastern Standard Time")},
      {"(UTC+09:00) Osaka, Sapporo, Tokyo", KnownZoneRule("Asia/Tokyo")},
      {"Nowhere", std::nullopt},
      // What the file defines stands, however the name reads.
      {"America/New_York", defined,
       "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\n"
       "DTSTART:16010101T000000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\n"
       "END:STANDARD\r\nEND:VTIMEZONE\r\n"},
  };
  for (const auto& c : cases) {
    const ParsedFile file("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + c.definitions +
                          "BEGIN:VEVENT\r\nDTSTART;TZID=\"" + c.tzid +
                          "\":20240105T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(file.events.events.size(), 1u) << c.tzid;
    // The table is keyed by the TZID exactly as the file writes it.
    const auto found = file.zones.find(c.tzid);
    if (!c.rule) {
      EXPECT_EQ(file.Only().StartTzid, kDefaultZoneKey) << c.tzid;
      EXPECT_EQ(found, file.zones.end()) << c.tzid;
      continue;
    }
    EXPECT_EQ(file.Only().StartTzid, c.tzid);
    ASSERT_NE(found, file.zones.end()) << c.tzid;
    EXPECT_EQ(found->second, *c.rule) << c.tzid;
    // Not the default zone (UTC here) by another name.
    EXPECT_NE(mirelo::StandardOffsetMinutes(found->second), 0) << c.tzid;
  }

  // Every date of the event keeps its zone, and one lookup serves them all.
  const ParsedFile file(
      IcsEvent("DTSTART;TZID=Europe/Berlin:20240105T090000\r\n"
               "DTEND;TZID=Asia/Tokyo:20240105T170000\r\n"
               "EXDATE;TZID=Europe/Berlin:20240112T090000\r\n"
               "RDATE;TZID=Nowhere:20240113T090000\r\n"));
  const auto& event = file.Only();
  EXPECT_EQ(event.StartTzid, "Europe/Berlin");
  EXPECT_EQ(event.EndTzid, "Asia/Tokyo");
  EXPECT_EQ(event.ExDates.at(0).zoneKey, "Europe/Berlin");
  EXPECT_EQ(event.RDates.at(0).zoneKey, kDefaultZoneKey);
  EXPECT_EQ(file.zones.size(), 3u);  // Berlin, Tokyo and the default zone
}

TEST(CalendarParser, AlarmTriggers) {
  struct Case {
    std::string trigger;
    int offset;
    std::string time, message;
  };
  // A negative duration is stored as it is; a positive one is stored too but logged; RELATED=END
  // keeps its offset and is logged as unsupported. An absolute time, or a trigger that cannot be
  // read, leaves the offset at 1 in these expectations, and only an absolute time that can be read
  // is kept.
  const Case cases[] = {
      {"TRIGGER:-PT15M", -15, "", ""},
      {"TRIGGER:PT15M", 15, "", "duraton must be negative"},
      {"TRIGGER;RELATED=END:-P1D", -1440, "", "RELATED:END not supported"},
      {"TRIGGER;VALUE=DATE-TIME:20240101T080000Z", 1, "20240101T080000Z", ""},
      {"TRIGGER;VALUE=DATE-TIME:tomorrow", 1, "", "Invalid date \"tomorrow\""},
      {"TRIGGER:soon", 1, "", "Invalid duraton"},
  };
  for (const auto& c : cases) {
    const ParsedFile file(
        IcsEvent("DTSTART:20240101T100000\r\nBEGIN:VALARM\r\n" + c.trigger + "\r\nEND:VALARM\r\n"));
    EXPECT_EQ(file.Only().AlarmOffset, c.offset) << c.trigger;
    EXPECT_EQ(file.Only().AlarmTime, c.time) << c.trigger;
    // A message counts at either warning or info level, and must match the logged text as written.
    if (!c.message.empty()) {
      EXPECT_TRUE(file.log.Has(kLevelWarning, c.message) || file.log.Has(kLevelInfo, c.message))
          << c.trigger;
    }
  }
}

TEST(CalendarParser, DurationsAndPeriods) {
  struct Case {
    std::string text;
    bool valid;
    int minutes;
  };
  // Seconds become whole minutes (90 seconds is 1), a sign and lowercase letters are accepted, a
  // week is 7 × 1440 = 10080 minutes, "P" and "PT" alone are zero, and a number with no unit
  // letter or one too large for the minute count is rejected.
  const Case cases[] = {
      {"PT1H30M", true, 90},
      {"P1DT", true, 1440},
      {"PT90S", true, 1},
      {"P1X", false, 0},
      {"-P1W", true, -10080},
      {"+p2d", true, 2880},
      {"P", true, 0},
      {"PT", true, 0},
      {"1H", false, 0},
      {"P1", false, 0},
      {"P99999999999W", false, 0},
  };
  for (const auto& c : cases) {
    int32_t minutes = 0;
    EXPECT_EQ(mirelo::ParseDuration(c.text, minutes), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(minutes, c.minutes) << c.text;
    }
  }
  std::string start, end, duration;
  // The part after '/' of a period may be a duration, which comes back as written in the third
  // argument.
  EXPECT_TRUE(mirelo::ParsePeriod("20240101T100000/PT1H", start, end, duration));
  EXPECT_EQ(duration, "PT1H");
  // A negative duration, an empty second part, or a start that is no date rejects the period.
  EXPECT_FALSE(mirelo::ParsePeriod("20240101T100000/-PT1H", start, end, duration));
  EXPECT_FALSE(mirelo::ParsePeriod("20240101T100000/", start, end, duration));
  EXPECT_FALSE(mirelo::ParsePeriod("2024/20240101", start, end, duration));
  // A date is eight digits, or eight digits, T and six digits with an optional Z, in either case;
  // a shorter time or a second Z is rejected.
  for (const char* valid : {"20240101", "20240101T100000", "20240101t100000z"})
    EXPECT_TRUE(mirelo::IsValidDate(valid)) << valid;
  for (const char* invalid : {"2024010", "20240101T1000", "20240101X100000", "20240101T100000ZZ"})
    EXPECT_FALSE(mirelo::IsValidDate(invalid)) << invalid;
}

TEST(CalendarParser, CharacterSets) {
  // A Unicode file's values are Unicode whatever their CHARSET says.
  const ParsedFile bom("\xEF\xBB\xBF" + IcsEvent("DTSTART:20240101\r\n"
                                                 "SUMMARY;CHARSET=ISO-8859-1:Gr\xC3\xBC\xC3\x9F"
                                                 "e\r\n"));
  EXPECT_EQ(Utf8(bom.Only().Summary),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  // An unknown character set loses no text: UTF-8 where the bytes are UTF-8, else the
  // system's code page; it is told once a file.
  const ParsedFile unknown(VcsEvent("DTSTART:20240101\r\n"
                                    "SUMMARY;CHARSET=x-mac-klingon:caf\xC3\xA9\r\n"
                                    "LOCATION;CHARSET=x-mac-klingon:Room\r\n"),
                           "a.vcs");
  EXPECT_EQ(Utf8(unknown.Only().Summary), "caf\xC3\xA9");
  EXPECT_EQ(Utf8(unknown.Only().Location), "Room");
  int told = 0;
  for (const auto& record : unknown.log.records)
    if (record.text.starts_with("Unknown charset")) ++told;
  EXPECT_EQ(told, 1);
  // Escapes are read after decoding: the second byte of Shift_JIS "so" (83 5C) is a
  // backslash that must not swallow the comma after it.
  const ParsedFile shiftJis(
      IcsEvent("DTSTART:20240101\r\n"
               "SUMMARY;CHARSET=Shift_JIS:\x83\x5C,x\r\n"));
  EXPECT_EQ(Utf8(shiftJis.Only().Summary), "\xE3\x82\xBD,x");
}

TEST(CalendarParser, QuotedPrintableThatCannotBeDecodedIsKeptAndTold) {
  // "=ZZ" is not a hex pair and the value ends with "="; the event is still read and the user gets
  // a message.
  const ParsedFile file(VcsEvent("DTSTART:20240101\r\n"
                                 "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=ZZb=\r\n"),
                        "a.vcs");
  ASSERT_EQ(file.events.events.size(), 1u);
  EXPECT_FALSE(file.ui.messages.empty());
}

TEST(CalendarParser, StructureOfTheFile) {
  // Lines before the calendar, blocks that are skipped, a second calendar.
  const ParsedFile file(
      "X-GARBAGE:1\r\nBEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:x\r\n"
      "BEGIN:VTODO\r\nBEGIN:VEVENT\r\nEND:VTODO\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Z\r\nEND:VTIMEZONE\r\n"
      "BEGIN:X-THING\r\nDTSTART:1\r\nEND:X-THING\r\n"
      "BEGIN:VEVENT\r\nDTSTART:20240101\r\nBEGIN:X-INNER\r\nSUMMARY:lost\r\nEND:X-INNER\r\n"
      "RELATED-TO:y\r\nFOO:bar\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240102\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  ASSERT_EQ(file.events.events.size(), 2u);
  EXPECT_FALSE(file.Only().Summary.has_value());
  EXPECT_EQ(file.events.events[1].StartValue, "20240102");
  EXPECT_TRUE(file.log.Has(kLevelInfo, "skipping unknown grouping - X-THING"));
  EXPECT_TRUE(file.log.Has(kLevelInfo, "Unknown VEVENT Prop\tin line(FOO:bar)"));
  // The ignored RELATED-TO is matched by the logged prefix as written.
  EXPECT_TRUE(file.log.Has(kLevelInfo, "Ingnoring:"));

  // An unknown version stops the file and the import.
  const ParsedFile unknown(
      "BEGIN:VCALENDAR\r\nVERSION:3.0\r\nBEGIN:VEVENT\r\nDTSTART:20240101\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n");
  EXPECT_EQ(unknown.result, mirelo::ImportFlow::kStop);
  EXPECT_TRUE(unknown.events.events.empty());
  EXPECT_TRUE(unknown.log.Has(kLevelWarning, "Unknown version\tin line(VERSION:3.0)"));

  // An event the file never ends is still read.
  const ParsedFile open("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101\r\nSUMMARY:x");
  EXPECT_EQ(Utf8(open.Only().Summary), "x");
}

TEST(CalendarParser, VCalendarDatesCarryTheFilesZoneKeyUntilItIsKnown) {
  // The empty value between the two ';' is skipped and "x" is rejected, which leaves one excluded
  // date.
  const ParsedFile file(VcsEvent("DTSTART:20240101T100000\r\nEXDATE:20240108T100000;;x\r\n"),
                        "a.vcs");
  ASSERT_EQ(file.Only().ExDates.size(), 1u);
  // With no TZ line the date's key ends as the default zone's key.
  EXPECT_EQ(file.Only().ExDates[0].zoneKey, kDefaultZoneKey);
  // The file form names the file and the physical lines read so far.
  EXPECT_TRUE(file.log.Has(kLevelWarning, "Invalid date \"x\"\tin file(name='a.vcs',line~5)"));
  // The two keys differ, so the check above shows the file's key was resolved and not left as it
  // was read.
  EXPECT_NE(std::string(kVCal10ZoneKey), kDefaultZoneKey);
}

}  // namespace

namespace {

// The reserve makes one allocation for pieces repeated up to a million times.
std::string Repeated(const std::string& piece, int count) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Damaged and hostile files end with their messages and counts, in time linear in
// their size (quadratic work would not end within the test's time limit).
TEST(CalendarParser, BadInputEndsWithItsMessagesAndCounts) {
  struct Case {
    const char* name;
    std::string text;
    size_t events;
    int failed;
  };
  // 100000 bytes that are not calendar text.
  std::string binary;
  for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 7919) % 256);
  const std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  // A huge line in an event that never ends, and blocks left open, count as one failed event.
  // Deeply nested unknown blocks hide the event after them. 100000 nested BEGIN:VEVENT lines yield
  // a single event, and the million parameters and the dangling "=" still leave their event
  // readable.
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"binary", binary, 0, 0},
      {"one huge line", calendar + "BEGIN:VEVENT\r\nDESCRIPTION:" + std::string(20000000, 'x'), 0,
       1},
      {"a million parameters",
       calendar + "BEGIN:VEVENT\r\nDTSTART:20240101\r\nLOCATION" + Repeated(";X-P=1", 1000000) +
           ":Room\r\nEND:VEVENT\r\n",
       1, 0},
      {"unterminated blocks", calendar + "BEGIN:VEVENT\r\nBEGIN:VALARM\r\nBEGIN:X\r\n", 0, 1},
      {"deep nesting", calendar + Repeated("BEGIN:X\r\n", 100000) + "BEGIN:VEVENT\r\n", 0, 0},
      {"nested events",
       calendar + Repeated("BEGIN:VEVENT\r\nDTSTART:20240101\r\n", 100000) +
           Repeated("END:VEVENT\r\n", 100000),
       1, 0},
      {"dangling quoted-printable",
       "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101\r\n"
       "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:abc=",
       1, 0},
  };
  for (const auto& c : cases) {
    const ParsedFile file(c.text);
    // No damaged input stops the import.
    EXPECT_EQ(file.result, mirelo::ImportFlow::kGoOn) << c.name;
    EXPECT_EQ(file.events.events.size(), c.events) << c.name;
    EXPECT_EQ(file.counts.failed, c.failed) << c.name;
    // However many problems a file has, at most 1002 log records are expected.
    EXPECT_LE(file.log.records.size(), 1002u) << c.name;
  }
}

}  // namespace
