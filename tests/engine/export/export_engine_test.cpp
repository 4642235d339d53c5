/*
 * Drives CvCalExport end to end against an in-memory ExportTestStore. It checks the calendar files
 * written into a temporary directory, the summary reported, and the pages and messages a scripted
 * wizard records. Execute follows the wizard from the first page through the filter, progress and
 * finish pages. Run takes options, an optional filter and a selection directly, and returns the
 * summary or nothing when it cannot start. The fixture shares one store, one output directory and
 * one wizard script across the runs of a test, and connects the engine to the store and converter
 * before every run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/core/calendar_date_text.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/application.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/list_selection.h"
#include "engine/core/outlook/selection.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/text_escaping.h"
#include "engine/export/vcal_export.h"
#include "platform/path_text.h"
#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/engine/export/export_test_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/scripted_run.h"

namespace {

using mirelo::ExportOptions;
using mirelo::ExportSummary;
using mirelo::test::At;
using mirelo::test::ExportTestStore;
using mirelo::test::ReadFile;
using mirelo::test::ScriptedExportWizard;
using mirelo::test::TempDir;

// The two formats under test: 2.0 writes Calendar.ics and 1.0 writes Calendar.vcs.
constexpr auto kIcs = mirelo::CalendarVersion::kICalendar20;
constexpr auto kVcs = mirelo::CalendarVersion::kVCalendar10;

class ExportEngine : public ::testing::Test {
 protected:
  // Each of the three encodings is given as a display name, a charset name and a code page. The
  // options pick an encoding by its display name, and the file carries the charset name in
  // CHARSET. By default a run exports the store's default calendar into the temporary directory as
  // UTF-8.
  ExportEngine()
      : converter_(
            mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001},
                                            {u"Western European (Windows)", u"windows-1252", 1252},
                                            {u"Japanese (Shift-JIS)", u"shift_jis", 932}})) {
    ui.options.folder = data.store->DefaultCalendar();
    ui.options.directory = Text(out.path());
    ui.options.encoding = u"UTF-8";
  }

  static std::u16string Text(const std::filesystem::path& path) {
    return platform::PathToText(path);
  }

  // Connect is repeated before each run so the engine always works against this store and
  // converter. A null application means the store's own, which offers no selection. The result is
  // Execute's code: 0 when the wizard ends, a cancel included, and -1 when the run cannot start.
  int Run(std::shared_ptr<mirelo::outlook::Application> application = nullptr) {
    engine.Connect(*data.store->Redemption(), converter_);
    return engine.Execute(application ? application : data.store->Application(),
                          platform::RegistryKey(), ui);
  }

  // The one file of a one-file run.
  std::string OneFile(const std::string& name = "Calendar.ics") { return ReadFile(out / name); }

  // Names are sorted so expectations do not depend on directory order. Byte order puts "(" before
  // ".", which places "Meeting(1).ics" ahead of "Meeting.ics".
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ExportTestStore data;
  TempDir out;
  ScriptedExportWizard ui;
  mirelo::CvCalExport engine;

  mirelo::LumoCharConverter converter_;
};

// With no items there is no filter or progress page, and the wizard goes from its first page
// straight to finish. The summary still reports the chosen directory.
TEST_F(ExportEngine, EmptyFolderGoesStraightToTheFinishPage) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"page1", "finish"}));
  EXPECT_EQ(ui.summary.selected, 0);
  EXPECT_EQ(ui.summary.exported + ui.summary.failed + ui.summary.skipped, 0);
  EXPECT_EQ(ui.summary.directory, ui.options.directory);
}

TEST_F(ExportEngine, WizardBackCancelAndFilterPage) {
  data.Add(ExportTestStore::Item(u"Kept", At(2010, 3, 4, 9)));
  data.Add(ExportTestStore::Item(u"Dropped", At(2010, 3, 10, 9)));
  ui.goToFilter = true;
  ui.filter.flags = mirelo::kFilterDateRange;
  ui.filter.from = At(2010, 3, 1);
  ui.filter.to = At(2010, 3, 5);
  // The filter keeps 1 to 5 March, so the item of the 10th counts as skipped. The filter page is
  // answered Back once, which shows the first page again, and then Ok.
  ui.filterPage = {mirelo::PageResult::kBack, mirelo::PageResult::kOk};
  EXPECT_EQ(Run(), 0);
  // "export of 2" counts the folder's items before filtering, as the skipped count confirms.
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"page1", "filter", "page1", "filter", "export of 2",
                                                "finish"}));
  EXPECT_EQ(ui.summary.exported, 1);
  EXPECT_EQ(ui.summary.skipped, 1);
  EXPECT_NE(OneFile().find("SUMMARY:Kept"), std::string::npos);

  // A new script runs on the same engine. A cancel on the first page shows only that page, a
  // cancel on the filter page stops there, and both runs still return 0.
  ScriptedExportWizard cancelled;
  cancelled.options = ui.options;
  cancelled.goToFilter = true;
  cancelled.firstPage = {mirelo::PageResult::kCancel};
  EXPECT_EQ(engine.Execute(data.store->Application(), platform::RegistryKey(), cancelled), 0);
  EXPECT_EQ(cancelled.shown, (std::vector<std::string>{"page1"}));
  cancelled.shown.clear();
  cancelled.filterPage = {mirelo::PageResult::kCancel};
  EXPECT_EQ(engine.Execute(data.store->Application(), platform::RegistryKey(), cancelled), 0);
  EXPECT_EQ(cancelled.shown, (std::vector<std::string>{"page1", "filter"}));
}

TEST_F(ExportEngine, CancelInTheProgressWindowSkipsTheRest) {
  for (int day = 1; day <= 4; ++day) data.Add(ExportTestStore::Item(u"Day", At(2010, 3, day, 9)));
  // The script cancels after the first progress step. One item is written, the three not reached
  // count as skipped rather than failed, and the file written so far stays.
  ui.cancelAfterSteps = 1;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui.summary.exported, 1);
  EXPECT_EQ(ui.summary.skipped, 3);
  EXPECT_EQ(ui.summary.selected, 4);
  EXPECT_EQ(Files(), std::vector<std::string>{"Calendar.ics"});
}

// In per-item mode a file is named after the start time as yyyymmddhhmmss, an underscore and the
// subject, with / and : turned into _. A name already used in the run gets (1) before the
// extension instead of replacing the earlier file.
TEST_F(ExportEngine, ItemFilesAreNumberedAndNeverReplacedWithinARun) {
  data.Add(ExportTestStore::Item(u"Meeting", At(2010, 3, 4, 9, 30)));
  data.Add(ExportTestStore::Item(u"Meeting", At(2010, 3, 4, 9, 30)));
  data.Add(ExportTestStore::Item(u"A/B: c", At(2010, 3, 5, 9, 30)));
  ui.options.oneFile = false;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"20100304093000_Meeting(1).ics", "20100304093000_Meeting.ics",
                                      "20100305093000_A_B_ c.ics"}));
  EXPECT_EQ(ui.summary.fileNames.size(), 3u);
  // A second run with overwrite replaces the earlier files and still keeps its own
  // two meetings apart.
  ui.options.overwrite = true;
  ui.shown.clear();
  // Overwrite lets the second run reuse the first run's three names, so there are still three
  // files. Each file holds one calendar with one event.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files().size(), 3u);
  EXPECT_EQ(ui.summary.exported, 3);
  const std::string file = ReadFile(out / "20100304093000_Meeting.ics");
  EXPECT_TRUE(file.starts_with("BEGIN:VCALENDAR\r\n"));
  EXPECT_TRUE(file.ends_with("END:VEVENT\r\nEND:VCALENDAR\r\n"));
}

TEST_F(ExportEngine, OneFileIsNamedAfterTheFolderAndNumberedWithoutOverwrite) {
  // The one file is named after the folder's last component, and CON comes out as "CO_". The
  // second run, without overwrite, takes CO_(1).ics. The third, with overwrite, replaces CO_.ics
  // and adds nothing.
  auto item = ExportTestStore::Item(u"In CON", At(2010, 3, 4, 9));
  item.folder = u"Calendar\\CON";
  data.Add(item);
  ui.options.folder = data.store->FolderByPath(u"Calendar\\CON");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"CO_(1).ics", "CO_.ics"}));
  ui.options.overwrite = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(ExportEngine, AFolderThatCannotBeWrittenFailsEveryItemAndLeavesNothing) {
  mirelo::test::LogCapture log;
  data.Add(ExportTestStore::Item(u"One", At(2010, 3, 4, 9)));
  data.Add(ExportTestStore::Item(u"Two", At(2010, 3, 5, 9)));
  // The directory does not exist. In both modes every item fails, the user gets a single message
  // per run, and the directory is not created.
  ui.options.directory = Text(out / "missing");
  for (const bool oneFile : {true, false}) {
    ui.options.oneFile = oneFile;
    ui.messages.clear();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ui.summary.failed, 2) << oneFile;
    EXPECT_EQ(ui.summary.exported, 0);
    ASSERT_EQ(ui.messages.size(), 1u) << "one message a run";
    EXPECT_NE(ui.messages[0].find(u"cannot be written"), std::u16string::npos);
  }
  EXPECT_TRUE(Files().empty());
  EXPECT_FALSE(std::filesystem::exists(out / "missing"));
}

TEST_F(ExportEngine, AOneFileThatCannotTakeItsNameIsNotLeftBehind) {
  data.Add(ExportTestStore::Item(u"One", At(2010, 3, 4, 9)));
  // A folder holds the name the calendar file would replace.
  std::filesystem::create_directory(out / "Calendar.ics");
  // A directory already holds the name Calendar.ics, so even with overwrite the file cannot take
  // it. The item fails, no file name is reported, one message is shown, and nothing else is left
  // in the directory.
  ui.options.overwrite = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui.summary.exported, 0);
  EXPECT_EQ(ui.summary.failed, 1);
  EXPECT_TRUE(ui.summary.fileNames.empty());
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Files(), std::vector<std::string>{"Calendar.ics"});  // only the folder
  // Without overwrite the next free name is taken.
  ui.options.overwrite = false;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ui.summary.exported, 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"Calendar(1).ics", "Calendar.ics"}));
}

TEST_F(ExportEngine, SelectedItemsAreExportedOnce) {
  data.Add(ExportTestStore::Item(u"First", At(2010, 3, 4, 9)));
  data.Add(ExportTestStore::Item(u"Second", At(2010, 3, 5, 9)));
  const auto first = data.Find(u"First");
  // Two selection entries of one item: the second is skipped.
  // An Outlook whose active explorer has the items selected.
  class Selected : public mirelo::outlook::Explorer,
                   public mirelo::outlook::Application,
                   public std::enable_shared_from_this<Selected> {
   public:
    explicit Selected(std::vector<std::shared_ptr<mirelo::outlook::Item>> items)
        : selection_(mirelo::outlook::SelectionOf(std::move(items))) {}
    std::shared_ptr<mirelo::outlook::Folder> CurrentFolder() override { return nullptr; }
    std::shared_ptr<mirelo::outlook::Selection> GetSelection() override { return selection_; }
    std::shared_ptr<mirelo::outlook::NameSpace> GetNamespace() override { return nullptr; }
    // Returns this same object. shared_from_this works only because make_shared owns it below. Its
    // selection is the list given to the constructor.
    std::shared_ptr<mirelo::outlook::Explorer> ActiveExplorer() override {
      return shared_from_this();
    }
    std::shared_ptr<mirelo::outlook::Item> CreateItem(mirelo::outlook::ItemType) override {
      return nullptr;
    }

   private:
    std::shared_ptr<mirelo::outlook::Selection> selection_;
  };
  ui.options.selectedOnly = true;
  // Only First is selected, so Second is never written, although it is in the folder.
  EXPECT_EQ(Run(std::make_shared<Selected>(
                std::vector<std::shared_ptr<mirelo::outlook::Item>>{first, first})),
            0);
  EXPECT_EQ(ui.summary.exported, 1);
  EXPECT_EQ(ui.summary.skipped, 1);
  const std::string file = OneFile();
  EXPECT_NE(file.find("SUMMARY:First"), std::string::npos);
  EXPECT_EQ(file.find("SUMMARY:Second"), std::string::npos);

  // Without an explorer there is no selection: the run cannot start.
  ui.shown.clear();
  EXPECT_EQ(Run(), -1);
}

// A run needs no wizard: the options, the filter and the selection are given.
TEST_F(ExportEngine, RunTakesItsOptionsAndReturnsTheSummary) {
  data.Add(ExportTestStore::Item(u"First", At(2010, 3, 4, 9)));
  data.Add(ExportTestStore::Item(u"Second", At(2010, 3, 5, 9)));
  data.Add(ExportTestStore::Item(u"Third", At(2010, 3, 20, 9)));
  mirelo::ExportFilter until10March;
  until10March.flags = mirelo::kFilterDateRange;
  until10March.to = At(2010, 3, 10);
  engine.Connect(*data.store->Redemption(), converter_);
  mirelo::test::ScriptedRun run;
  // The filter is applied to the given selection. Of Second (5 March) and Third (20 March), only
  // Second falls before 10 March. First is not selected and is not written. The progress title
  // counts the selection, 2.
  const auto summary =
      engine.Run(ui.options, until10March,
                 mirelo::outlook::SelectionOf({data.Find(u"Second"), data.Find(u"Third")}), run);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->exported, 1);
  EXPECT_EQ(summary->skipped, 1);
  EXPECT_EQ(summary->selected, 2);
  EXPECT_EQ(run.shown, std::vector<std::string>{"export of 2"});
  const std::string file = OneFile();
  EXPECT_NE(file.find("SUMMARY:Second"), std::string::npos);
  EXPECT_EQ(file.find("SUMMARY:First"), std::string::npos);

  // Without a progress window the run cannot start, and leaves no file behind.
  std::filesystem::remove(out / "Calendar.ics");
  run.progressFails = true;
  // With no progress window, Run returns nothing. Through the wizard, Execute returns -1 after the
  // first page and the progress title, which counts all three items of the folder.
  EXPECT_FALSE(engine.Run(ui.options, std::nullopt, nullptr, run));
  ui.progressFails = true;
  ui.shown.clear();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"page1", "export of 3"}));
  EXPECT_TRUE(Files().empty());
}

// The text as a reader sees it, with folded lines joined.
std::string Unfolded(std::string text) {
  // Removes each CR LF followed by one space, the fold marker, searching from the start each time.
  // The two halves of a fold are joined with nothing between them.
  for (size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
  return text;
}

// The lines of the one VEVENT of a one-file export of a single item.
std::vector<std::string> EventLines(const std::string& file) {
  // The event runs from the first BEGIN:VEVENT up to the first END:VEVENT. The text before END
  // ends in CR LF, so every line is taken whole. Folded lines are not joined and appear as
  // separate entries.
  std::vector<std::string> lines;
  const size_t begin = file.find("BEGIN:VEVENT\r\n");
  const size_t end = file.find("END:VEVENT\r\n");
  std::string event = file.substr(begin, end - begin);
  for (size_t at = 0; at < event.size();) {
    const size_t next = event.find("\r\n", at);
    lines.push_back(event.substr(at, next - at));
    at = next + 2;
  }
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A system-local time as the files write it in UTC.
std::string Utc(mirelo::OleDate local) {
  // The conversion uses this machine's zone, so the expected 1.0 times are computed the same way
  // instead of being fixed text.
  return *mirelo::FormatDateTime(mirelo::LocalToUtcSystem(local), true);
}

// change edits the stored input before the export. Lines in present must appear exactly, and
// absent holds prefixes that no line may start with.
struct PropertyCase {
  const char* name;
  mirelo::CalendarVersion version;
  void (*change)(mirelo::store::ItemInput&);
  std::vector<std::string> present;
  std::vector<std::string> absent;  // line prefixes
};

TEST_F(ExportEngine, EventProperties) {
  // The cases fix these mappings. Normal, low and high importance become PRIORITY 5, 9 and 1 in
  // 2.0, and normal and low become 3 and 5 in 1.0; X-MICROSOFT-CDO-IMPORTANCE appears only in 2.0.
  // Free and busy become TRANSP TRANSPARENT and OPAQUE in 2.0, and free and tentative become 1 and
  // 0 in 1.0. Personal sensitivity writes no CLASS line.
  const PropertyCase cases[] = {
      {"all-day in 2.0 is a date",
       kIcs,
       [](auto& i) {
         // 2.0 writes the all-day bounds as dates, and DTEND is the following day, as stored.
         i.allDay = true;
         i.start = At(2010, 3, 4);
         i.end = At(2010, 3, 5);
       },
       {"DTSTART;VALUE=DATE:20100304", "DTEND;VALUE=DATE:20100305"},
       {}},
      {"all-day in 1.0 is a UTC time",
       kVcs,
       [](auto& i) {
         // 1.0 has no date-only value, so the all-day bounds are written as the UTC moments of
         // local midnight, and no DTSTAMP appears.
         i.allDay = true;
         i.start = At(2010, 3, 4);
         i.end = At(2010, 3, 5);
       },
       {"DTSTART:" + Utc(At(2010, 3, 4)), "DTEND:" + Utc(At(2010, 3, 5))},
       {"DTSTAMP"}},
      {"normal importance",
       kIcs,
       [](auto& i) { i.importance = mirelo::outlook::Importance::kNormal; },
       {"PRIORITY:5", "X-MICROSOFT-CDO-IMPORTANCE:1"},
       {}},
      {"normal importance 1.0",
       kVcs,
       [](auto& i) { i.importance = mirelo::outlook::Importance::kNormal; },
       {"PRIORITY:3"},
       {"X-MICROSOFT"}},
      {"low",
       kIcs,
       [](auto& i) { i.importance = mirelo::outlook::Importance::kLow; },
       {"PRIORITY:9"},
       {}},
      {"low 1.0",
       kVcs,
       [](auto& i) { i.importance = mirelo::outlook::Importance::kLow; },
       {"PRIORITY:5"},
       {}},
      {"high",
       kIcs,
       [](auto& i) { i.importance = mirelo::outlook::Importance::kHigh; },
       {"PRIORITY:1"},
       {}},
      {"free",
       kIcs,
       [](auto& i) { i.busyStatus = mirelo::outlook::BusyStatus::kFree; },
       {"TRANSP:TRANSPARENT"},
       {}},
      {"free 1.0",
       kVcs,
       [](auto& i) { i.busyStatus = mirelo::outlook::BusyStatus::kFree; },
       {"TRANSP:1"},
       {}},
      {"busy",
       kIcs,
       [](auto& i) { i.busyStatus = mirelo::outlook::BusyStatus::kBusy; },
       {"TRANSP:OPAQUE"},
       {}},
      {"tentative 1.0",
       kVcs,
       [](auto& i) { i.busyStatus = mirelo::outlook::BusyStatus::kTentative; },
       {"TRANSP:0"},
       {}},
      {"escaping",
       kIcs,
       [](auto& i) {
         // In 2.0 text, semicolon, comma and backslash get a backslash, and CR LF becomes \n. In
         // 1.0 text is UTF-8 quoted-printable: ü and ß become =C3=BC and =C3=9F, and = itself
         // becomes =3D. Categories are split at ", " and escaped one by one, then joined by "," in
         // 2.0 and "; " in 1.0.
         i.subject = u"a;b,c\\d";
         i.body = u"x\r\ny";
       },
       {"SUMMARY:a\\;b\\,c\\\\d", "DESCRIPTION:x\\ny"},
       {}},
      {"quoted-printable",
       kVcs,
       [](auto& i) { i.subject = u"Grüße=1"; },
       {"SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Gr=C3=BC=C3=9Fe=3D1"},
       {}},
      {"categories each escaped, joined by a bare comma",
       kIcs,
       [](auto& i) { i.categories = u"Work, Home, R&D; Lab"; },
       {"CATEGORIES:Work,Home,R&D\\; Lab"},
       {}},
      {"categories in 1.0",
       kVcs,
       [](auto& i) { i.categories = u"Work, Home"; },
       {"CATEGORIES;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Work; Home"},
       {}},
      {"private",
       kIcs,
       [](auto& i) { i.sensitivity = mirelo::outlook::Sensitivity::kPrivate; },
       {"CLASS:PRIVATE"},
       {}},
      {"confidential",
       kVcs,
       [](auto& i) { i.sensitivity = mirelo::outlook::Sensitivity::kConfidential; },
       {"CLASS:CONFIDENTIAL"},
       {}},
      {"personal has no class",
       kIcs,
       [](auto& i) { i.sensitivity = mirelo::outlook::Sensitivity::kPersonal; },
       {},
       {"CLASS"}},
      {"alarm 2.0",
       kIcs,
       [](auto& i) { i.reminderMinutes = 15; },
       {"BEGIN:VALARM", "TRIGGER:-PT15M", "ACTION:DISPLAY", "DESCRIPTION:Reminder", "END:VALARM"},
       {}},
      {"alarm 1.0",
       kVcs,
       [](auto& i) { i.reminderMinutes = 15; },
       {"DALARM:" + Utc(At(2010, 3, 4, 8, 45)) + "; ; ;Reminder",
        "DTSTART:" + Utc(At(2010, 3, 4, 9))},
       {}},
      {"no reminder",
       kIcs,
       [](auto&) {},
       {},
       {"BEGIN:VALARM", "DALARM", "LOCATION", "DESCRIPTION"}},
      {"not a meeting: no organizer nor attendees",
       kIcs,
       [](auto& i) {
         // The meeting status stays at its default, so the stored organizer and recipients are not
         // written.
         i.organizer = mirelo::store::PersonInput{1, u"boss@example.com", u"Boss"};
         i.recipients = {{1, u"a@example.com", u"A"}};
       },
       {},
       {"ORGANIZER", "ATTENDEE"}},
      {"meeting: organizer once",
       kIcs,
       [](auto& i) {
         // The recipient with the organizer's address is not repeated as an attendee. A
         // recipient's first field picks the role: 2 gives OPT-PARTICIPANT, 3 gives
         // NON-PARTICIPANT, and 1 gives REQ-PARTICIPANT in a later case. In the organizer's name
         // the double quotes become single quotes and the control character is dropped, keeping
         // the quoted CN intact.
         i.meetingStatus = mirelo::outlook::MeetingStatus::kMeeting;
         i.organizer = mirelo::store::PersonInput{1, u"boss@example.com", u"The \"Boss\"\x01"};
         i.recipients = {{1, u"boss@example.com", u"Boss"},
                         {2, u"a@example.com", u"A"},
                         {3, u"room@example.com", u"Room"}};
       },
       {"ORGANIZER;CN=\"The 'Boss'\":MAILTO:boss@example.com",
        "ATTENDEE;CN=\"A\";ROLE=OPT-PARTICIPANT:MAILTO:a@example.com",
        "ATTENDEE;CN=\"Room\";ROLE=NON-PARTICIPANT:MAILTO:room@example.com"},
       {"ATTENDEE;CN=\"Boss\""}},
      {"meeting 1.0",
       kVcs,
       [](auto& i) {
         // 1.0 writes the organizer as an ATTENDEE with ROLE=ORGANIZER, and it writes no CN.
         i.meetingStatus = mirelo::outlook::MeetingStatus::kMeeting;
         i.organizer = mirelo::store::PersonInput{1, u"boss@example.com", u"Boss"};
         i.recipients = {{1, u"a@example.com", u"A"}};
       },
       {"ATTENDEE;ROLE=ORGANIZER;ENCODING=QUOTED-PRINTABLE:boss@example.com",
        "ATTENDEE;ROLE=ATTENDEE;ENCODING=QUOTED-PRINTABLE:a@example.com"},
       {"ORGANIZER"}},
      // NUL ends a value early in many readers; a tab and line breaks stay.
      {"control characters",
       kIcs,
       [](auto& i) {
         // NUL, 7, ESC and 0x7F vanish from the written values.
         i.subject = std::u16string{u'a', 0, u'b', 7, u'c', u'\t', u'd', 0x7F};
         i.body = std::u16string{u'x', 0x1B, u'\r', u'\n', u'y'};
       },
       {"SUMMARY:abc\td", "DESCRIPTION:x\\ny"},
       {}},
      // A calendar address is a URI, not text.
      {"addresses are not escaped",
       kIcs,
       [](auto& i) {
         // Semicolon and comma stay bare in the MAILTO address, while the comma in the name is
         // kept inside the CN quotes.
         i.meetingStatus = mirelo::outlook::MeetingStatus::kMeeting;
         i.organizer = mirelo::store::PersonInput{1, u"b;oss@example.com", u"Boss"};
         i.recipients = {{1, u"a,b@x.org", u"A, B"}};
       },
       {"ORGANIZER;CN=\"Boss\":MAILTO:b;oss@example.com",
        "ATTENDEE;CN=\"A, B\";ROLE=REQ-PARTICIPANT:MAILTO:a,b@x.org"},
       {}},
      {"stored meeting id",
       kIcs,
       [](auto& i) {
         i.meetingStatus = mirelo::outlook::MeetingStatus::kMeeting;
         // For a meeting, the stored global object id becomes the UID unchanged.
         i.globalObjectId = u"0400AB";
       },
       {"UID:0400AB"},
       {}},
      {"no id in 1.0", kVcs, [](auto&) {}, {}, {"UID"}},
  };
  for (const auto& c : cases) {
    ExportTestStore store;
    // Each case gets its own store, directory, converter and exporter, so no file or setting
    // carries over. The item starts at 9:00 on 4 March 2010 before change edits it.
    auto input = ExportTestStore::Item(u"Subject", At(2010, 3, 4, 9), 60);
    c.change(input);
    store.Add(input);
    TempDir dir;
    ExportOptions options;
    options.folder = store.store->DefaultCalendar();
    options.directory = Text(dir.path());
    options.encoding = u"UTF-8";
    options.version = c.version;
    mirelo::LumoCharConverter converter(
        mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
    mirelo::CvCalExport exporter;
    exporter.Connect(*store.store->Redemption(), converter);
    mirelo::test::ScriptedRun run;
    const auto summary = exporter.Run(options, std::nullopt, nullptr, run);
    ASSERT_TRUE(summary) << c.name;
    ASSERT_EQ(summary->exported, 1) << c.name;
    const auto lines =
        EventLines(ReadFile(dir / (c.version == kIcs ? "Calendar.ics" : "Calendar.vcs")));
    for (const auto& line : c.present) EXPECT_TRUE(HasLine(lines, line)) << c.name << ": " << line;
    for (const auto& prefix : c.absent)
      for (const auto& line : lines)
        EXPECT_FALSE(line.starts_with(prefix)) << c.name << ": " << line;
  }
}

TEST_F(ExportEngine, CharsetParameterAndGeneratedIds) {
  data.Add(ExportTestStore::Item(u"Plain", At(2010, 3, 4, 9)));
  // A UTF-8 2.0 file has no CHARSET parameter. A generated UID is a fixed hex prefix, 32 zeros, a
  // fixed group and 32 uppercase hex digits. DTSTAMP is a UTC time ending in Z.
  EXPECT_EQ(Run(), 0);
  std::string file = Unfolded(OneFile());
  EXPECT_EQ(file.find("CHARSET"), std::string::npos);
  EXPECT_TRUE(std::regex_search(file, std::regex("\r\nUID:040000008200E00074C5B7101A82E008"
                                                 "0{32}0000000010000000[0-9A-F]{32}\r\n")));
  EXPECT_TRUE(std::regex_search(file, std::regex("\r\nDTSTAMP:\\d{8}T\\d{6}Z\r\n")));
  // Every line ends with CR LF.
  EXPECT_EQ(std::regex_search(file, std::regex("[^\r]\n")), false);

  ui.options.version = kVcs;
  // 1.0 always names the charset and the quoted-printable encoding, even for plain ASCII text.
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(
      ReadFile(out / "Calendar.vcs").find("SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Plain"),
      std::string::npos);

  ui.options.version = kIcs;
  // Overwrite makes this run replace the first run's Calendar.ics; without it the file would be
  // Calendar(1).ics and OneFile would read the old one. A non-UTF-8 encoding puts its charset name
  // in the parameter.
  ui.options.overwrite = true;
  ui.options.encoding = u"Western European (Windows)";
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(OneFile().find("SUMMARY;CHARSET=windows-1252:Plain"), std::string::npos);
}

// Every text of a file is in its character set, the names of people as well.
TEST_F(ExportEngine, NamesInTheFilesCharacterSet) {
  auto input = ExportTestStore::Item(u"Plain", At(2010, 3, 4, 9));
  input.meetingStatus = mirelo::outlook::MeetingStatus::kMeeting;
  input.organizer = mirelo::store::PersonInput{1, u"o@example.com", u"Zoë"};
  input.recipients = {{1, u"m@example.com", u"Müller"}};
  data.Add(input);
  ui.options.encoding = u"Western European (Windows)";
  EXPECT_EQ(Run(), 0);
  const std::string file = OneFile();
  // In windows-1252, ë is the single byte 0xEB and ü is 0xFC, so the names are written converted,
  // not as UTF-8.
  EXPECT_NE(file.find("ORGANIZER;CN=\"Zo\xEB\":MAILTO:o@example.com\r\n"), std::string::npos);
  EXPECT_NE(file.find("ATTENDEE;CN=\"M\xFCller\";ROLE=REQ-PARTICIPANT:MAILTO:m@example.com\r\n"),
            std::string::npos);
}

// Lines longer than 75 octets are folded, never inside a character of the file's
// character set.
TEST_F(ExportEngine, LongLinesFoldedBetweenCharacters) {
  const struct {
    const char16_t* encoding;
    const char16_t* charset;
    std::u16string subject;
  } cases[] = {
      {u"UTF-8", u"UTF-8",
       u"Überprüfung der Jahresabschlüsse für München, Köln und Düsseldorf — 2010"},
      {u"Japanese (Shift-JIS)", u"shift_jis",
       u"年次会議の準備と議事録の確認、そして来年度の予算案についての長い議論"},
  };
  for (const auto& c : cases) data.Add(ExportTestStore::Item(c.subject, At(2010, 3, 4, 9)));
  // Both items go into each file, and overwrite lets each encoding's run replace Calendar.ics.
  ui.options.overwrite = true;
  for (const auto& c : cases) {
    const std::string name = platform::ToUtf8(c.charset);
    ui.options.encoding = c.encoding;
    ASSERT_EQ(Run(), 0) << name;
    const std::string file = OneFile();
    size_t longest = 0, folds = 0;
    // Measures each physical line in octets without its CR LF, and counts the lines followed by a
    // fold.
    for (size_t at = 0; at < file.size();) {
      const size_t next = file.find("\r\n", at);
      longest = std::max(longest, next - at);
      if (file.compare(next, 3, "\r\n ") == 0) ++folds;
      at = next + 2;
    }
    EXPECT_LE(longest, 75u) << name;
    EXPECT_GT(folds, 0u) << name;
    std::string expected;
    // The expected bytes are escaped first and converted after, the order the writer uses. They
    // must appear once the folds are removed.
    converter_.EncodeByName(c.charset, mirelo::EscapeText(c.subject), expected);
    EXPECT_NE(Unfolded(file).find(expected), std::string::npos) << name;
    // Each piece of a folded summary decodes on its own: no character is split.
    const size_t summary = file.find("SUMMARY", file.find("BEGIN:VEVENT"));
    size_t lineEnd = summary;
    while ((lineEnd = file.find("\r\n", lineEnd)) != std::string::npos &&
           file.compare(lineEnd, 3, "\r\n ") == 0)
      lineEnd += 3;
    const std::string line = file.substr(summary, lineEnd - summary);
    for (size_t begin = 0; begin < line.size();) {
      size_t end = line.find("\r\n ", begin);
      if (end == std::string::npos) end = line.size();
      std::u16string piece;
      converter_.DecodeByName(c.charset, line.substr(begin, end - begin), piece);
      EXPECT_EQ(piece.find(u'\uFFFD'), std::u16string::npos) << name;
      // Skips the CR LF and the space of the fold.
      begin = end + 3;
    }
  }
}

TEST_F(ExportEngine, ShiftJisTextIsEscapedBeforeConversion) {
  // 表 is 0x95 0x5C in Shift_JIS: its trail byte is a backslash, which must not be
  // escaped as one.
  data.Add(ExportTestStore::Item(u"表;x", At(2010, 3, 4, 9)));
  ui.options.encoding = u"Japanese (Shift-JIS)";
  EXPECT_EQ(Run(), 0);
  // The summary is exactly the character's two bytes, one backslash before the semicolon, and x.
  EXPECT_NE(OneFile().find(std::string("SUMMARY;CHARSET=shift_jis:\x95\x5C\\;x\r\n")),
            std::string::npos);
}

}  // namespace
