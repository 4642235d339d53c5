#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/path_text.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::RunTool;
using mirelo::test::TempDir;
using nlohmann::json;

constexpr const char* kCalendar = "\\\\Personal Folders\\Calendar";

std::string Sample() {
#ifdef _WIN32
  return std::string("Z:") + MIRELO_SOURCE_DIR "/samples/calendar.json";
#else
  return MIRELO_SOURCE_DIR "/samples/calendar.json";
#endif
}

// What a round trip through a file does not bring back, and why. A row names a
// member ("organizer.name", "recurrence.type", "timeZone" for all of its members;
// "(item)" for a whole item), the items
// it applies to (none: every item) and the formats. A row that no item needs fails
// the test as well, so that the table shrinks when the import learns more.
//
// Found by this test and mended: a blank that the vCalendar 1.0 export put first on
// a quoted-printable continuation line was dropped by the import as a fold's.
struct Loss {
  std::set<std::string> formats;
  std::string member;
  std::set<std::string> subjects;
  std::string reason;
  // Whether the difference shows only in some system zones, so that the row may go
  // unused.
  bool zoneDependent = false;
};

const std::vector<Loss>& Losses() {
  static const std::vector<Loss> losses = {
      {{"ics", "vcs"}, "label", {}, "neither format has the colour label"},
      {{"ics", "vcs"},
       "busyStatus",
       {},
       "TRANSP is free or busy: tentative and out of office come back busy"},
      {{"ics", "vcs"},
       "reminderMinutes",
       {},
       "the alarm is written, but the import sets a reminder only on an event still to come, "
       "and the sample's are past"},
      {{"ics", "vcs"}, "resources", {}, "the export writes no RESOURCES"},
      {{"ics", "vcs"},
       "meetingStatus",
       {"Weekly sync with Sydney"},
       "a meeting is a meeting for the import when it has attendees; this one has none"},
      {{"ics", "vcs"},
       "globalObjectId",
       {},
       "the export makes up a UID for an item without one, and the import keeps it"},
      {{"ics"},
       "organizer.name",
       {},
       "ORGANIZER carries CN, but the import reads only the address"},
      {{"vcs"}, "organizer.name", {}, "the organizer is an ATTENDEE line with the address only"},
      {{"ics"},
       "recipients.name",
       {},
       "ATTENDEE carries CN, but the import reads only the address and names the recipient "
       "after it"},
      {{"ics"},
       "recipients.type",
       {},
       "ATTENDEE carries ROLE, but the import makes every attendee a required one"},
      {{"vcs"},
       "recipients.name",
       {},
       "an ATTENDEE line has the address only; the recipient is named after it"},
      {{"vcs"},
       "recipients.type",
       {},
       "an ATTENDEE line has no optional or resource role; every attendee comes back required"},
      {{"ics", "vcs"},
       "recurrence.type",
       {"Daily stand-up"},
       "every weekday is a weekly rule in both formats: the same occurrences, another pattern "
       "type"},
      {{"ics", "vcs"}, "recurrence.interval", {"Daily stand-up"}, "as recurrence.type"},
      {{"ics"},
       "timeZone",
       {"東京オフィス 定例会議", "Call with the New York office"},
       "a single event's times are read into the local zone, and the import keeps a zone "
       "only for a series"},
      {{"ics"},
       "timeZone",
       {"Daily stand-up", "Jour fixe", "Month-end report", "Team lunch"},
       "a series of the local zone is read in the import's default zone and keeps it; "
       "where that rule is not told from the system's own (under Wine) it is listed as "
       "the item's zone",
       true},
      {{"ics"},
       "categories",
       {"Trade fair Hannover", "Lunch with Zoë & Jürgen 🍜"},
       "the same categories: the export lists them with ',' alone, the store had ', '"},
      {{"ics"},
       "body",
       {"Team meeting"},
       "the same text: a line break is '\\n' in the file, and the import keeps it as LF, not "
       "CR LF"},
      {{"vcs"},
       "allDay",
       {},
       "a vCalendar 1.0 date has a time: an all-day event comes back from midnight to "
       "midnight (the start and end are compared as such)"},
      {{"vcs"},
       "timeZone",
       {},
       "a vCalendar 1.0 file has one zone, the system's, in which every event is written"},
      {{"vcs"},
       "recurrence.dayOfWeekMask",
       {"Weekly sync with Sydney"},
       "the series of another zone is written in the system's zone, and its weekday moves "
       "with the day its start falls on there",
       true},
      {{"vcs"}, "recurrence.patternStart", {"Weekly sync with Sydney"}, "as dayOfWeekMask", true},
  };
  return losses;
}

// An item's members as "name" or "parent.name" and their values; the recipients'
// members over all recipients in order.
std::map<std::string, json> Flatten(const json& item) {
  std::map<std::string, json> members;
  for (const auto& [key, value] : item.items()) {
    if (key == "entryId" || key == "folder") continue;
    if (key == "recipients") {
      for (const char* member : {"type", "address", "name"}) {
        json values = json::array();
        for (const auto& recipient : value) values.push_back(recipient.at(member));
        members["recipients." + std::string(member)] = values;
      }
    } else if (value.is_object()) {
      for (const auto& [inner, innerValue] : value.items()) members[key + "." + inner] = innerValue;
    } else {
      members[key] = value;
    }
  }
  return members;
}

json Listing(const std::string& store) {
  const auto listed = RunTool({"list", "--json", "--store", store, "--folder", kCalendar});
  EXPECT_EQ(listed.status, 0) << listed.err;
  return json::parse(listed.out);
}

// Exports the sample's default calendar in `format`, imports the file into an empty
// store and compares the two listings; every difference must have its row.
void RoundTrip(const std::string& format, std::set<const Loss*>& used) {
  SCOPED_TRACE(format);
  TempDir dir;
  const std::string original = platform::PathToUtf8(dir / "original.mirelo");
  const std::string copy = platform::PathToUtf8(dir / "copy.mirelo");
  ASSERT_EQ(RunTool({"add", "--json", Sample(), "--store", original}).status, 0);
  // The series the format cannot say fail the export, with the reason on its error
  // stream, and are in no file: in vCalendar 1.0 the 29th or 30th of a month (every
  // month, or 29 February every year) that meets a February without that day, which
  // its readers would skip. The sample has two.
  const auto refused = [&](const json& item) {
    if (format != "vcs" || !item.contains("recurrence")) return false;
    const int day = item.at("recurrence").value("dayOfMonth", 0);
    return day == 29 || day == 30;
  };
  const auto exported = RunTool({"export", "--store", original, "--out",
                                 platform::PathToUtf8(dir.path()), "--format", format});
  ASSERT_EQ(exported.status, format == "vcs" ? 1 : 0) << exported.err;
  const auto imported =
      RunTool({"import", "--store", copy, platform::PathToUtf8(dir / ("Calendar." + format))});
  ASSERT_EQ(imported.status, 0) << imported.err;

  const auto Allowed = [&](const std::string& member, const std::string& subject) {
    for (const auto& loss : Losses()) {
      if (!loss.formats.count(format)) continue;
      if (member != loss.member && !member.starts_with(loss.member + ".")) continue;
      if (!loss.subjects.empty() && !loss.subjects.count(subject)) continue;
      used.insert(&loss);
      return true;
    }
    return false;
  };

  const json before = Listing(original), after = Listing(copy);
  ASSERT_FALSE(before.empty());
  std::vector<bool> matched(after.size(), false);
  for (const auto& item : before) {
    const std::string subject = item.at("subject");
    SCOPED_TRACE(subject);
    if (refused(item)) continue;  // an item that came back all the same is left over below
    size_t found = after.size();
    for (size_t i = 0; i < after.size() && found == after.size(); ++i)
      if (!matched[i] && after[i].at("subject") == subject &&
          after[i].contains("recurrence") == item.contains("recurrence"))
        found = i;
    ASSERT_LT(found, after.size()) << "not imported";
    matched[found] = true;
    auto was = Flatten(item);
    const auto is = Flatten(after[found]);
    if (format == "vcs" && item.at("allDay") == true) {
      for (const char* member : {"start", "end"})
        was[member] = was[member].get<std::string>() + "T00:00:00";
    }
    std::set<std::string> names;
    for (const auto& [name, value] : was) names.insert(name);
    for (const auto& [name, value] : is) names.insert(name);
    for (const auto& name : names) {
      const json old = was.count(name) ? was.at(name) : json();
      const json now = is.count(name) ? is.at(name) : json();
      if (old == now || Allowed(name, subject)) continue;
      ADD_FAILURE() << subject << ": " << name << " was " << old.dump() << ", is " << now.dump();
    }
  }
  // What is left over must be the moved occurrences of a series, at their new times.
  for (size_t i = 0; i < after.size(); ++i) {
    if (matched[i]) continue;
    const std::string subject = after[i].at("subject");
    bool moved = false;
    for (const auto& item : before) {
      if (item.at("subject") != subject || !item.contains("recurrence")) continue;
      for (const auto& exception : item.at("recurrence").at("exceptions"))
        moved = moved || (exception.value("start", "") == after[i].at("start") &&
                          exception.value("end", "") == after[i].at("end"));
    }
    EXPECT_TRUE(moved && Allowed("(item)", subject))
        << "an item came back that was not there: " << after[i].dump();
  }
}

TEST(RoundTrip, TheSampleComesBackFromEitherFormat) {
  std::set<const Loss*> used;
  RoundTrip("ics", used);
  RoundTrip("vcs", used);
  for (const auto& loss : Losses()) {
    std::string formats;
    for (const auto& format : loss.formats) formats += format + " ";
    EXPECT_TRUE(loss.zoneDependent || used.count(&loss))
        << "no item differs in " << loss.member << " (" << formats << "): the row can go";
  }
}

}  // namespace
