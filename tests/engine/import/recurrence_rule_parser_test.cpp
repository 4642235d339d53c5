/*
 * Checks the two recurrence-rule grammars by feeding each an RRULE value and comparing the record
 * it fills and the messages it logs against a table: ParseRRULE10 for vCalendar 1.0 values and
 * ParseRRULE20 for iCalendar 2.0 values. Parse builds a fresh reader and log for each value, seeds
 * the record with junk, runs the grammar chosen by version and strips the line reference from each
 * logged message. Check walks a table of Case rows through Parse. Records are compared as Describe
 * strings, so a mismatch prints all eight fields. The last tests cover hostile sizes and the route
 * through the full event parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/import/recurrence_rule_parser.h"
#include "tests/engine/import/import_harness.h"

namespace {

using mirelo::RecurrenceRule;
using mirelo::test::ParsedFile;

constexpr auto kIcs = mirelo::CalendarVersion::kICalendar20;
constexpr auto kVcs = mirelo::CalendarVersion::kVCalendar10;
// Largest int32_t: a number past 32 bits saturates to it, so "D99999999999" reads back an interval
// of kMax.
constexpr int32_t kMax = 2147483647;
// Written as -kMax - 1 because the literal 2147483648 does not fit int, so negating it would give
// a wider type. A huge negative number saturates here, as "W-99999999999 SA" does.
constexpr int32_t kMin = -kMax - 1;

// A record's fields as the tables write them: the type as Outlook's number, -1 for
// no usable rule.
struct RuleFields {
  // -1 when the record's optional RecurrenceType is empty, which in the tables goes with the
  // kInvalid message.
  int32_t type = -1;
  // The tables show the vCalendar grammar writing 2 occurrences when no count or end is given, and
  // the iCalendar grammar writing -1.
  int32_t interval = -1, occurrences = -1, instance = 0;
  // The end date as written in the value, e.g. "20101231T000000Z"; empty when the rule has none.
  std::string end;
  // mask holds one bit per weekday as the tables show: SU 1, MO 2, TU 4, WE 8, TH 16, FR 32, SA
  // 64. So "MO WE FR" is 2 + 8 + 32 = 42, and all seven days are 127.
  int32_t mask = 0, day = 0, month = 0;
};

// Copies a parsed record into RuleFields, folding the empty optional type into -1 so that it can
// be printed.
RuleFields FieldsOf(const RecurrenceRule& r) {
  return {r.RecurrenceType ? static_cast<int32_t>(*r.RecurrenceType) : -1,
          r.Interval,
          r.Occurrences,
          r.Instance,
          r.PatternEndDate,
          r.DayOfWeekMask,
          r.DayOfMonth,
          r.MonthOfYear};
}

// A record as one line, so that a failing case shows every field at once.
std::string Describe(const RuleFields& r) {
  // The end date sits in quotes, so an empty end reads as '' rather than vanishing from the line.
  return "type " + std::to_string(r.type) + ", interval " + std::to_string(r.interval) +
         ", occurrences " + std::to_string(r.occurrences) + ", instance " +
         std::to_string(r.instance) + ", end '" + r.end + "', mask " + std::to_string(r.mask) +
         ", day " + std::to_string(r.day) + ", month " + std::to_string(r.month);
}

// Puts a parsed record and an expected RuleFields into the same text form for EXPECT_EQ.
std::string Describe(const RecurrenceRule& r) { return Describe(FieldsOf(r)); }

// The messages of one parse, each as "LEVEL text" without the line it points at.
struct Outcome {
  RecurrenceRule rule;
  // In log order; a parse that logs nothing leaves it empty, which the tables write as {}.
  std::vector<std::string> messages;
};

// Each call builds its own log, converter, interface and reader, so no message or reader state
// carries from one table row to the next.
Outcome Parse(mirelo::CalendarVersion version, std::string_view value) {
  mirelo::test::LogEcho log;
  mirelo::LumoCharConverter converter(
      mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
  mirelo::test::RecordingUserInterface ui;
  mirelo::CalendarReader reader(converter, ui);
  reader.Reset("", false, "rule");
  Outcome outcome;
  // A record that the parse must replace whole.
  outcome.rule = {static_cast<mirelo::outlook::RecurrenceType>(9), 9, 9, 9, "stale", 9, 9, 9};
  // vCalendar 1.0 values go to ParseRRULE10; every other version, kIcs included, goes to
  // ParseRRULE20.
  if (version == kVcs)
    mirelo::ParseRRULE10(value, outcome.rule, reader);
  else
    mirelo::ParseRRULE20(value, outcome.rule, reader);
  for (const auto& record : log.records) {
    // Cuts each message at the "\tin line(" suffix that names the source line (see the last test),
    // so the tables hold only level and text. When find returns npos, substr keeps the whole text.
    const std::string text = record.text.substr(0, record.text.find("\tin line("));
    // The level prints as a number, so a message reads like "2 RRULE is invalid".
    outcome.messages.push_back(std::to_string(record.level) + " " + text);
  }
  return outcome;
}

// One table row: the RRULE value, the record it must yield and the exact messages in order.
struct Case {
  std::string value;
  RuleFields rule;
  std::vector<std::string> messages;
};

// Uses EXPECT rather than ASSERT, so one bad row does not hide the rest. The value is streamed
// into each failure to name the row.
void Check(mirelo::CalendarVersion version, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    const Outcome outcome = Parse(version, c.value);
    EXPECT_EQ(Describe(outcome.rule), Describe(c.rule)) << c.value;
    EXPECT_EQ(outcome.messages, c.messages) << c.value;
  }
}

// Logged when a grammar rejects the whole rule. The iCalendar grammar appends its unsupported
// parts after a newline, as in kInvalid + "\nNot supported:FREQ=HOURLY;".
const std::string kInvalid = "2 RRULE is invalid";

// Type follows the leading token: D gives 0, W gives 1, MD gives 2, MP and "MD LD" give 3, and YM
// with MD or MP gives 5 or 6. An "n-" day counts back from 32, so "2-" is day 30 and "1-" is day
// 31. An "n-" occurrence counts back from 6, so "1-" is instance 5 and "2-" is instance 4.
TEST(RecurrenceRule10, ReadsTokensIntoTheRecord) {
  // An MD or MP interval of 12 or 24 with a day or occurrence becomes yearly with interval 1 or 2:
  // "MD24 1- #5" gives type 5, interval 2, day 31. An interval of 18 stays monthly, and so does
  // "MD12 LD". YM rows leave interval at -1. Tokens after the first count or date are ignored
  // except in YM, so "W1 MO #3 TU" keeps mask 2. A negative count such as "#-4" leaves the default
  // 2, while "#x" gives 0.
  Check(kVcs,
        {
            // The grammar's own examples.
            {"D2 #10", {0, 2, 10, 0, "", 0, 0, 0}, {}},
            {"W1 MO WE FR 20101231T000000Z", {1, 1, -1, 0, "20101231T000000Z", 42, 0, 0}, {}},
            {"MD1 LD #0", {3, 1, 0, 5, "", 127, 0, 0}, {}},
            {"MP1 2+ TU", {3, 1, 2, 2, "", 4, 0, 0}, {}},
            {"YM1 6 MP1 5+ SU #3", {6, -1, 3, 5, "", 1, 0, 6}, {}},
            {"YM1 6 MD1 15", {5, -1, 2, 0, "", 0, 15, 6}, {}},
            // Edges.
            {"", {-1, -1, 2, 0, "", 0, 0, 0}, {kInvalid}},
            {"   ", {-1, -1, 2, 0, "", 0, 0, 0}, {kInvalid}},
            {"W1 #5", {-1, 1, 5, 0, "", 0, 0, 0}, {kInvalid}},
            {"W0 MO", {1, 0, 2, 0, "", 2, 0, 0}, {}},
            {"  W2   MO  MO TH ", {1, 2, 2, 0, "", 18, 0, 0}, {}},
            {"D1 0800 #5", {0, 1, 5, 0, "", 0, 0, 0}, {"2 <time> not supported"}},
            {"D1 08X0 #5", {0, 1, 2, 0, "", 0, 0, 0}, {"2 <minuteop> not supported"}},
            {"D0", {-1, 0, 2, 0, "", 0, 0, 0}, {kInvalid}},
            {"DAILY", {-1, 0, 2, 0, "", 0, 0, 0}, {kInvalid}},
            {"MD1 2-", {2, 1, 2, 0, "", 0, 30, 0}, {}},
            {"MD1 1 15", {2, 1, 2, 0, "", 0, 1, 0}, {"2 multiple daynumbers is not supported"}},
            {"MD1 LD 3", {3, 1, 2, 5, "", 127, 0, 0}, {"2 multiple daynumbers is not supported"}},
            {"MD1 0 5", {2, 1, 2, 0, "", 0, 5, 0}, {"2 invalid DayOfMonth"}},
            {"MD1 X 5", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 embedded rules not supported", kInvalid}},
            {"MP1 2- MO",
             {3, 1, 2, 4, "", 2, 0, 0},
             {"2 occurrence with \"-\" is not correctly supported"}},
            {"MP1 1+ MO 2+ TU",
             {3, 1, 2, 1, "", 2, 0, 0},
             {"2 multiple occurrences is not supported",
              "2 multiple <weekdaylist> is not supported"}},
            {"MP1 1+ MO TU", {3, 1, 2, 1, "", 6, 0, 0}, {}},
            {"MP1 + 1+ MO", {3, 1, 2, 1, "", 2, 0, 0}, {"2 invalid occurrence"}},
            {"MP1 0+ MO", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 embedded rules not supported", kInvalid}},
            {"MP1 1+ MO 0800 11:00",
             {3, 1, 2, 1, "", 2, 0, 0},
             {"2 <timelist> not supported", "2 embedded rules not supported"}},
            {"MP1 MO", {-1, 1, 2, 0, "", 2, 0, 0}, {kInvalid}},
            {"W1 MO$", {1, 1, 2, 0, "", 2, 0, 0}, {"1 <endmarker> is not supported"}},
            {"W1 MOS TU", {1, 1, 2, 0, "", 4, 0, 0}, {"2 <weekday> is invalid"}},
            {"W1 MU", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 <weekday> is invalid", kInvalid}},
            {"W1 MO 0800 X TU",
             {1, 1, 2, 0, "", 2, 0, 0},
             {"2 <timelist> not supported", "2 <minuteop> not supported"}},
            {"YM1 6 #10", {-1, -1, 10, 0, "", 0, 0, 6}, {kInvalid}},
            {"YM2 6 MD1 1", {-1, -1, 2, 0, "", 0, 0, 0}, {kInvalid}},
            {"YD1 100",
             {-1, -1, 2, 0, "", 0, 0, 0},
             {"2 Rule \"yearly by day\" is not supported", kInvalid}},
            {"YM1 13 MD1 1", {-1, -1, 2, 0, "", 0, 1, 13}, {"1 invalid <month>", kInvalid}},
            {"YM1 6 7 MD1 1", {5, -1, 2, 0, "", 0, 1, 6}, {"1 mutiple <month> is not supported"}},
            {"YM1 6 MD1 32", {-1, -1, 2, 0, "", 0, 0, 6}, {"2 rule is not supported", kInvalid}},
            {"YM1 6 MD1", {-1, -1, 2, 0, "", 0, 0, 6}, {"2 rule is not supported", kInvalid}},
            {"YM1 6 XX MD1 1", {-1, -1, 2, 0, "", 0, 0, 6}, {"2 rule is not supported", kInvalid}},
            {"YM1 6 MP1 1- MO", {6, -1, 2, 1, "", 2, 0, 6}, {}},
            {"YM1 6 MP1 2+ MO TU #4", {6, -1, 4, 2, "", 6, 0, 6}, {}},
            {"YM1 6 MP1 2+", {-1, -1, 2, 2, "", 0, 0, 6}, {kInvalid}},
            // The first count or date ends D, W, MD and MP; YM1 keeps both.
            {"D1 #3 20101231T000000", {0, 1, 3, 0, "", 0, 0, 0}, {}},
            {"W1 MO #3 TU", {1, 1, 3, 0, "", 2, 0, 0}, {}},
            {"YM1 6 MD1 1 #3 20101231T000000", {5, -1, 3, 0, "20101231T000000", 0, 1, 6}, {}},
            {"D1 20101231T00000X", {0, 1, 2, 0, "", 0, 0, 0}, {"2 <enddate> error"}},
            {"D1 #-4", {0, 1, 2, 0, "", 0, 0, 0}, {}},
            // An 8-digit date is not an end in any loop.
            {"D1 20101231", {0, 1, 2, 0, "", 0, 0, 0}, {"2 <time> not supported"}},
            {"W1 MO 20101231", {1, 1, 2, 0, "", 2, 0, 0}, {"2 <timelist> not supported"}},
            {"MD1 20101231", {-1, 1, 2, 0, "", 0, 20101231, 0}, {kInvalid}},
            {"MP1 1+ MO 20101231", {3, 1, 2, 1, "", 2, 0, 0}, {"2 embedded rules not supported"}},
            {"YM1 6 MD1 1 20101231",
             {5, -1, 2, 0, "", 0, 1, 6},
             {"1 mutiple <month> is not supported"}},
            // A count that is no number means no end.
            {"D1 #x", {0, 1, 0, 0, "", 0, 0, 0}, {}},
            {"D1 #", {0, 1, 2, 0, "", 0, 0, 0}, {}},
            // What this system's export writes reads back as the pattern it came from.
            {"MD1 1- #0", {2, 1, 0, 0, "", 0, 31, 0}, {}},
            {"MD3 29 #4", {2, 3, 4, 0, "", 0, 29, 0}, {}},
            {"MP2 1- FR #0", {3, 2, 0, 5, "", 32, 0, 0}, {}},
            {"MD12 15 #0", {5, 1, 0, 0, "", 0, 15, 0}, {}},
            {"MD24 1- #5", {5, 2, 5, 0, "", 0, 31, 0}, {}},
            {"MP12 4+ TH #0", {6, 1, 0, 4, "", 16, 0, 0}, {}},
            {"MP24 1- SU #3", {6, 2, 3, 5, "", 1, 0, 0}, {}},
            {"MD12 LD", {3, 12, 2, 5, "", 127, 0, 0}, {}},
            {"MD18 15", {2, 18, 2, 0, "", 0, 15, 0}, {}},
        });
}

// Signs, end markers and numbers past 32 bits wherever a token may hold them: each
// gives a defined record.
TEST(RecurrenceRule10, SignsMarkersAndHugeNumbers) {
  // Numbers saturate to kMax or kMin and the small-number rules then apply, so "MD1 99999999999-"
  // gives day 32 - kMax and "MP1 55555555555- MO" gives instance 6 - kMax. A "$" after a number is
  // dropped ("MD1 5+$" is day 5), but a "$" before one makes the token invalid ("MD1 $5"). A
  // negative interval rejects a daily rule ("D-2"), yet a weekly one keeps kMin.
  Check(kVcs, {
                  {"D+2", {0, 2, 2, 0, "", 0, 0, 0}, {}},
                  {"D-2", {-1, -2, 2, 0, "", 0, 0, 0}, {kInvalid}},
                  {"D$", {-1, 0, 2, 0, "", 0, 0, 0}, {kInvalid}},
                  {"D99999999999 #99999999999", {0, kMax, kMax, 0, "", 0, 0, 0}, {}},
                  {"D1 #-99999999999", {0, 1, 2, 0, "", 0, 0, 0}, {}},
                  {"W-99999999999 SA", {1, kMin, 2, 0, "", 64, 0, 0}, {}},
                  {"W1 $MO M$O",
                   {-1, 1, 2, 0, "", 0, 0, 0},
                   {"2 <weekday> is invalid", "2 <weekday> is invalid", kInvalid}},
                  {"W1 $", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 <weekday> is invalid", kInvalid}},
                  {"MD1 +5", {2, 1, 2, 0, "", 0, 5, 0}, {}},
                  {"MD1 5+$", {2, 1, 2, 0, "", 0, 5, 0}, {}},
                  {"MD1 $5", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 invalid DayOfMonth", kInvalid}},
                  {"MD1 -", {-1, 1, 2, 0, "", 0, 0, 0}, {"2 invalid DayOfMonth", kInvalid}},
                  {"MD1 -1", {-1, 1, 2, 0, "", 0, 33, 0}, {kInvalid}},
                  {"MD1 99999999999", {-1, 1, 2, 0, "", 0, kMax, 0}, {kInvalid}},
                  {"MD1 99999999999-", {-1, 1, 2, 0, "", 0, 32 - kMax, 0}, {kInvalid}},
                  {"MD1 -99999999999", {-1, 1, 2, 0, "", 0, kMax, 0}, {kInvalid}},
                  {"MD99999999999 1", {2, kMax, 2, 0, "", 0, 1, 0}, {}},
                  {"MP1 $ 1+ MO", {3, 1, 2, 1, "", 2, 0, 0}, {"2 invalid occurrence"}},
                  {"MP1 -55555555555 MO",
                   {-1, 1, 2, kMax, "", 2, 0, 0},
                   {"2 occurrence with \"-\" is not correctly supported", kInvalid}},
                  {"MP1 55555555555- MO",
                   {-1, 1, 2, 6 - kMax, "", 2, 0, 0},
                   {"2 occurrence with \"-\" is not correctly supported", kInvalid}},
                  {"MP1 1+$ MO$", {3, 1, 2, 1, "", 2, 0, 0}, {"1 <endmarker> is not supported"}},
                  {"YM1 99999999999 MD1 1",
                   {-1, -1, 2, 0, "", 0, 1, kMax},
                   {"1 invalid <month>", kInvalid}},
                  {"YM1 $ 6 MD1 1", {5, -1, 2, 0, "", 0, 1, 6}, {"1 invalid <month>"}},
                  {"YM1 6 MP1 -99999999999 MO", {-1, -1, 2, kMin, "", 2, 0, 6}, {kInvalid}},
              });
}

// Here COUNT defaults to -1 and INTERVAL to 1. A DAILY rule with BYDAY becomes weekly, so
// "BYDAY=MO,TU,WE,TH,FR" gives mask 2 + 4 + 8 + 16 + 32 = 62; a non-1 interval there becomes 0
// with a message. A negative BYMONTHDAY counts from 32, so "-1" is 31 and "-2" is 30. A BYMONTHDAY
// list with BYSETPOS=-1 takes the last entry, so "28,29,30" gives day 30.
TEST(RecurrenceRule20, MapsRulePartsOntoThePattern) {
  // All problems go into one message per parse. "Was errors:" lists malformed parts and "Not
  // supported:" lists ignored ones, each entry ending in ';'. Keys and FREQ values are matched
  // case-sensitively, so both "freq=daily" and "FREQ=daily" are rejected. Spaces and empty parts
  // or list entries are skipped.
  Check(
      kIcs,
      {
          // The mapping's own examples.
          {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20101231T000000Z",
           {1, 2, -1, 0, "20101231T000000Z", 10, 0, 0},
           {}},
          {"FREQ=MONTHLY;BYDAY=-1FR;COUNT=6", {3, 1, 6, 5, "", 32, 0, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=2", {3, 1, -1, 2, "", 6, 0, 0}, {}},
          {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", {6, 1, -1, 5, "", 1, 0, 3}, {}},
          {"FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", {1, 1, -1, 0, "", 62, 0, 0}, {}},
          {"FREQ=HOURLY", {-1, 1, -1, 0, "", 0, 0, 0}, {kInvalid + "\nNot supported:FREQ=HOURLY;"}},
          // Edges.
          {"FREQ=DAILY;INTERVAL=3;BYDAY=MO",
           {1, 0, -1, 0, "", 2, 0, 0},
           {"2 Not supported:INTERVAL != 1 IN DAILY RULE WITH BYDAY;"}},
          {"FREQ=DAILY;BYDAY=2MO", {1, 1, -1, 0, "", 2, 0, 0}, {"2 Not supported:BYDAY INSTANCE;"}},
          {"FREQ=DAILY;BYMONTH=1;BYMONTHDAY=2;BYSETPOS=3",
           {0, 1, -1, 0, "", 0, 0, 0},
           {"2 Not supported:BYMONTH in DAILY rule;BYMONTHDAY in DAILY rule;BYSETPOS in DAILY "
            "rule;"}},
          {"FREQ=WEEKLY;BYMONTH=1;BYDAY=1MO",
           {1, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:BYMONTH in WEEKLY rule;BYDAY INSTANCE;"}},
          {"FREQ=WEEKLY", {1, 1, -1, 0, "", 0, 0, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=2TU", {3, 1, -1, 2, "", 4, 0, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=1MO,3MO",
           {3, 1, -1, 1, "", 2, 0, 0},
           {"2 Not supported:Instance day & multi days in BYDAY without BYSETPOS;"}},
          {"FREQ=MONTHLY;BYDAY=MO",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:No instance was defined;"}},
          {"FREQ=MONTHLY;BYDAY=5MO",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:Instance not equal(-1, or 1-4) in first day in BYDAY;"}},
          {"FREQ=MONTHLY;BYMONTHDAY=-2", {2, 1, -1, 0, "", 0, 30, 0}, {}},
          {"FREQ=MONTHLY;BYMONTHDAY=-1", {2, 1, -1, 0, "", 0, 31, 0}, {}},
          {"FREQ=MONTHLY;BYMONTHDAY=1,15",
           {2, 1, -1, 0, "", 0, 1, 0},
           {"2 Not supported:Multi days in BYMONTHDAY;"}},
          {"FREQ=MONTHLY;BYMONTH=3;BYMONTHDAY=1;BYDAY=MO",
           {2, 1, -1, 0, "", 0, 1, 0},
           {"2 Not supported:BYMONTH in MONTHLY rule;BYDAY & BYMONTHDAY in MONTHLY rule;"}},
          {"FREQ=MONTHLY;BYMONTHDAY=28,30;BYSETPOS=-1",
           {2, 1, -1, 0, "", 0, 28, 0},
           {"2 Not supported:BYSETPOS & BYMONTHDAY in MONTHLY rule;Multi days in BYMONTHDAY;"}},
          {"FREQ=MONTHLY", {2, 1, -1, 0, "", 0, 0, 0}, {}},
          {"FREQ=MONTHLY;BYMONTHDAY=40", {-1, 1, -1, 0, "", 0, 40, 0}, {kInvalid}},
          {"FREQ=MONTHLY;BYSETPOS=3;BYDAY=2MO",
           {3, 1, -1, 3, "", 2, 0, 0},
           {"2 Not supported:BYSETPOS & BYDAY instances;"}},
          {"FREQ=MONTHLY;BYSETPOS=-2;BYDAY=MO",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:Day not equal(-1, or 1-4) in BYSETPOS;"}},
          {"FREQ=MONTHLY;BYSETPOS=-2",
           {-1, 1, -1, 0, "", 0, 0, 0},
           {kInvalid + "\nNot supported:Day not equal(-1, or 1-4) in BYSETPOS;"}},
          {"FREQ=MONTHLY;BYSETPOS=1,2;BYDAY=MO",
           {3, 1, -1, 1, "", 2, 0, 0},
           {"2 Not supported:Multi days in BYSETPOS;"}},
          {"FREQ=YEARLY", {5, 1, -1, 0, "", 0, 0, 0}, {}},
          {"FREQ=YEARLY;BYMONTH=1,2;BYMONTHDAY=5",
           {5, 1, -1, 0, "", 0, 5, 1},
           {"2 Not supported:multiple month in BYMONTH"}},
          {"FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=1;BYSETPOS=1",
           {5, 1, -1, 0, "", 0, 1, 6},
           {"2 Not supported:BYSETPOS & BYMONTHDAY in YEARLY rule;"}},
          {"FREQ=YEARLY;BYMONTH=13", {-1, 1, -1, 0, "", 0, 0, 13}, {kInvalid}},
          {"FREQ=DAILY;INTERVAL=-1", {-1, -1, -1, 0, "", 0, 0, 0}, {kInvalid}},
          {"FREQ=WEEKLY;INTERVAL=-1;BYDAY=MO", {-1, -1, -1, 0, "", 2, 0, 0}, {kInvalid}},
          {"FREQ=MONTHLY;INTERVAL=-1;BYMONTHDAY=1", {-1, -1, -1, 0, "", 0, 1, 0}, {kInvalid}},
          {"FREQ=MONTHLY;INTERVAL=-1;BYDAY=1MO", {-1, -1, -1, 1, "", 2, 0, 0}, {kInvalid}},
          {"freq=daily", {-1, 1, -1, 0, "", 0, 0, 0}, {kInvalid + "\nNot supported:freq;FREQ=;"}},
          {"FREQ=daily", {-1, 1, -1, 0, "", 0, 0, 0}, {kInvalid + "\nNot supported:FREQ=daily;"}},
          {"FREQ=DAILY;COUNT=5;UNTIL=20101231", {0, 1, 5, 0, "20101231", 0, 0, 0}, {}},
          {" FREQ = WEEKLY ;; BYDAY = MO ,, TU ;", {1, 1, -1, 0, "", 6, 0, 0}, {}},
          {"FREQ=WEEKLY;UNTIL=2010;BYDAY=MO,XX;WKST=XX;BYHOUR=9;BYWEEKNO=1;X-A=1;FOO",
           {1, 1, -1, 0, "", 2, 0, 0},
           {"2 Was errors:invalid UNTIL;Invalid WEEKDAY(s) in BYDAY;invalid WKST;\n"
            "Not supported:BYHOUR;BYWEEKNO;X-A;FOO;"}},
          {"FREQ=WEEKLY;WKST=SU;BYSECOND=1;BYMINUTE=1;BYYEARDAY=1",
           {1, 1, -1, 0, "", 0, 0, 0},
           {"2 Not supported:BYSECOND;BYMINUTE;BYYEARDAY;"}},
          // What this system's export writes reads back as the pattern it came from.
          {"FREQ=MONTHLY;COUNT=4;INTERVAL=2;BYMONTHDAY=28,29;BYSETPOS=-1;WKST=SU",
           {2, 2, 4, 0, "", 0, 29, 0},
           {}},
          {"FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28,29,30;BYSETPOS=-1",
           {2, 1, -1, 0, "", 0, 30, 0},
           {}},
          {"FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", {2, 1, -1, 0, "", 0, 31, 0}, {}},
          {"FREQ=YEARLY;INTERVAL=1;BYMONTHDAY=28,29;BYSETPOS=-1;BYMONTH=2",
           {5, 1, -1, 0, "", 0, 29, 2},
           {}},
          {"FREQ=YEARLY;INTERVAL=2;BYMONTH=6;BYMONTHDAY=1", {5, 2, -1, 0, "", 0, 1, 6}, {}},
          {"FREQ=YEARLY;INTERVAL=3;BYDAY=TH;BYMONTH=11;BYSETPOS=4;WKST=SU",
           {6, 3, -1, 4, "", 16, 0, 11},
           {}},
      });
}

// Numbers saturate here too: COUNT=-99999999999 is stored as kMin, and BYMONTHDAY=-99999999999
// gives kMin + 32 by the same rule that turns -2 into 30. A "$" after a number is dropped ("+5$"
// is 5, "1$MO" is instance 1). A "$" in front loses the number: "INTERVAL=$3" gives 0 and "$1MO"
// has no instance.
TEST(RecurrenceRule20, SignsMarkersAndHugeNumbers) {
  // Unknown keys, including an empty one, are listed in the order met, and the FREQ= entry for an
  // unusable frequency comes after them, as "Not supported:;$;FREQ=$;" shows.
  Check(
      kIcs,
      {
          {"FREQ=DAILY;COUNT=99999999999;INTERVAL=99999999999",
           {0, kMax, kMax, 0, "", 0, 0, 0},
           {}},
          {"FREQ=DAILY;COUNT=-99999999999", {0, 1, kMin, 0, "", 0, 0, 0}, {}},
          {"FREQ=DAILY;INTERVAL=$3", {0, 0, -1, 0, "", 0, 0, 0}, {}},
          {"FREQ=MONTHLY;BYMONTHDAY=-99999999999", {-1, 1, -1, 0, "", 0, kMin + 32, 0}, {kInvalid}},
          {"FREQ=MONTHLY;BYMONTHDAY=+5$", {2, 1, -1, 0, "", 0, 5, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=99999999999MO",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:Instance not equal(-1, or 1-4) in first day in BYDAY;"}},
          {"FREQ=MONTHLY;BYDAY=+1MO", {3, 1, -1, 1, "", 2, 0, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=1$MO", {3, 1, -1, 1, "", 2, 0, 0}, {}},
          {"FREQ=MONTHLY;BYDAY=$1MO",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:No instance was defined;"}},
          {"FREQ=MONTHLY;BYDAY=MO$,1-MO,-",
           {3, 1, -1, 1, "", 2, 0, 0},
           {"2 Was errors:Invalid WEEKDAY(s) in BYDAY;"}},
          {"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=99999999999",
           {3, 1, -1, 0, "", 2, 0, 0},
           {"2 Not supported:Day not equal(-1, or 1-4) in BYSETPOS;"}},
          {"FREQ=YEARLY;BYMONTH=-99999999999", {-1, 1, -1, 0, "", 0, 0, kMin}, {kInvalid}},
          {"FREQ=$;=;$=$", {-1, 1, -1, 0, "", 0, 0, 0}, {kInvalid + "\nNot supported:;$;FREQ=$;"}},
      });
}

TEST(RecurrenceRule20, KeepsAtMost366WeekdaysOfBYDAY) {
  std::string days;
  // There are 367 entries: 366 copies of MO, then one SA at i == 366, just past the limit.
  for (int i = 0; i < 367; ++i) days += i == 366 ? "SA," : "MO,";
  const Outcome outcome = Parse(kIcs, "FREQ=WEEKLY;BYDAY=" + days);
  // The SA is dropped rather than added, so the mask stays 2 instead of 2 + 64 = 66.
  EXPECT_EQ(Describe(outcome.rule), Describe(RuleFields{1, 1, -1, 0, "", 2, 0, 0}));
  // The overflow is reported once among the errors, not once per extra day.
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"2 Was errors:Too many days in BYDAY;"});
}

// Megabytes and a hundred thousand tokens end in linear time, with a defined record.
TEST(RecurrenceRule, HostileValuesEndQuickly) {
  // 1 << 20 is 1,048,576 bytes.
  const std::string mega(1 << 20, 'x');
  // A megabyte with no valid token leaves the type empty under both grammars.
  EXPECT_FALSE(Parse(kVcs, mega).rule.RecurrenceType);
  EXPECT_FALSE(Parse(kIcs, mega).rule.RecurrenceType);
  // A million-digit number saturates to kMax rather than wrapping or failing the parse.
  EXPECT_EQ(Parse(kVcs, "D" + std::string(1 << 20, '9')).rule.Interval, kMax);
  EXPECT_EQ(Parse(kIcs, "FREQ=DAILY;INTERVAL=" + std::string(1 << 20, '9')).rule.Interval, kMax);
  // Each pass adds one token to each of five values, giving 100,000 repeats of a weekday, a time,
  // a day number, an unsupported part and a last-Sunday entry.
  std::string weekdays = "W1", times = "D1", days = "MD1 1", parts = "FREQ=DAILY", list;
  for (int i = 0; i < 100000; ++i) {
    weekdays += " TU";
    times += " 0800";
    days += " 2";
    parts += ";BYHOUR=1";
    list += "-1SU,";
  }
  // Repeated TU bits merge into one, so the mask stays 4.
  EXPECT_EQ(Parse(kVcs, weekdays).rule.DayOfWeekMask, 4);
  EXPECT_EQ(Parse(kVcs, times).rule.RecurrenceType, mirelo::outlook::RecurrenceType::kDaily);
  // The extra day numbers are refused and the first, 1, is kept.
  EXPECT_EQ(Parse(kVcs, days).rule.DayOfMonth, 1);
  const Outcome many = Parse(kIcs, parts);
  EXPECT_EQ(many.rule.RecurrenceType, mirelo::outlook::RecurrenceType::kDaily);
  // All 100,000 BYHOUR parts land in a single message, not one message per part.
  ASSERT_EQ(many.messages.size(), 1u);
  // The log keeps a record's first bytes.
  EXPECT_TRUE(many.messages[0].starts_with("2 Not supported:BYHOUR;BYHOUR;")) << many.messages[0];
  // Every entry is "-1SU", and -1 reads as instance 5, as in the tables.
  EXPECT_EQ(Parse(kIcs, "FREQ=MONTHLY;BYDAY=" + list).rule.Instance, 5);
  // A BYDAY made only of commas holds no weekday, yet the rule stays monthly.
  EXPECT_EQ(Parse(kIcs, "FREQ=MONTHLY;BYDAY=" + std::string(1 << 20, ',')).rule.RecurrenceType,
            mirelo::outlook::RecurrenceType::kMonthly);
}

// The object parser hands an event's RRULE to the grammar of its calendar's version,
// and the messages point at the RRULE line.
TEST(RecurrenceRule, TheEventsRuleFollowsTheCalendarsVersion) {
  // Both events share these start and end lines, so only the RRULE differs.
  const std::string dates = "DTSTART:20100301T090000\r\nDTEND:20100301T100000\r\n";
  const ParsedFile vcs(mirelo::test::VcsEvent(dates + "RRULE:MP1 2- MO\r\n"), "a.vcs");
  ASSERT_EQ(vcs.events.events.size(), 1u);
  // Gives the same record ParseRRULE10 gives directly: "2-" makes instance 6 - 2 = 4.
  EXPECT_EQ(Describe(vcs.Only().Rule), Describe(RuleFields{3, 1, 2, 4, "", 2, 0, 0}));
  // Here the message keeps the "\tin line(...)" suffix that Parse strips, naming the RRULE line it
  // came from.
  EXPECT_TRUE(vcs.log.Has(mirelo::kLevelWarning,
                          "occurrence with \"-\" is not correctly supported\tin line(RRULE:MP1 "
                          "2- MO)"));
  const ParsedFile ics(mirelo::test::IcsEvent(dates + "RRULE:FREQ=DAILY;BYDAY=MO\r\n"));
  ASSERT_EQ(ics.events.events.size(), 1u);
  // DAILY with BYDAY becomes weekly, a 2.0-grammar mapping, so the .ics event went to
  // ParseRRULE20.
  EXPECT_EQ(Describe(ics.Only().Rule), Describe(RuleFields{1, 1, -1, 0, "", 2, 0, 0}));
  // With no RRULE line, the event's rule equals a default-built RecurrenceRule.
  const ParsedFile none(mirelo::test::IcsEvent(dates));
  EXPECT_EQ(Describe(none.Only().Rule), Describe(RecurrenceRule{}));
}

}  // namespace
