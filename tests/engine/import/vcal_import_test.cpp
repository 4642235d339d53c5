/*
 * Drives CvCalImport end to end on calendar files written to a temporary directory. The tests
 * cover which files a set of paths expands to, how events are counted as imported, failed or
 * skipped, and how cancel, unreadable files and unknown versions stop or continue a run. The
 * ImportRun fixture pairs an engine with a converter, a RecordedEvents sink and a ScriptedRun that
 * records steps and messages and supplies answers. The last test drives Execute against a calendar
 * store opened in the temporary directory, with a scripted wizard choosing each page result.
 */
#include <gtest/gtest.h>

#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/import/vcal_import.h"
#include "platform/path_text.h"
#include "platform/registry.h"
#include "store/calendar_store.h"
#include "tests/engine/import/import_harness.h"
#include "tests/support/scripted_run.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::CvCalImport;
using mirelo::ImportOptions;
using mirelo::PageResult;
using mirelo::test::IcsEvent;
using mirelo::test::RecordedEvents;
using mirelo::test::ScriptedImportWizard;
using mirelo::test::ScriptedRun;
using mirelo::test::TempDir;
using mirelo::test::WriteFile;

// Builds a calendar of count identical events, each with only a date-only DTSTART; an event
// without one fails, as a.ics in FailedEventsAndUnknownVersions shows.
std::string Events(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "BEGIN:VEVENT\r\nDTSTART:20240101\r\nEND:VEVENT\r\n";
  return "BEGIN:VCALENDAR\r\n" + lines + "END:VCALENDAR\r\n";
}

class ImportRun : public testing::Test {
 protected:
  // converter_ is declared before engine, so engine is destroyed first while the converter handed
  // to SetConverter is still alive.
  ImportRun() : converter_(mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}})) {
    engine.SetConverter(converter_);
  }
  // Turns each path into the text form ImportOptions holds, keeping the given order.
  ImportOptions Options(std::initializer_list<std::filesystem::path> paths) const {
    ImportOptions options;
    for (const auto& path : paths) options.paths.push_back(platform::PathToText(path));
    return options;
  }

  TempDir dir;
  mirelo::LumoCharConverter converter_;
  CvCalImport engine;
  RecordedEvents events;
  ScriptedRun ui;
};

TEST_F(ImportRun, AFolderGivesItsCalendarFilesAChosenFileIsTakenAsItIs) {
  std::filesystem::create_directory(dir / "in");
  WriteFile(dir / "in" / "a.ics", Events(1));
  WriteFile(dir / "in" / "b.VCS", Events(2));
  WriteFile(dir / "in" / "c.xcs", Events(4));
  WriteFile(dir / "in" / "d.ics.txt", Events(4));
  WriteFile(dir / "notes.txt", Events(8));
  // A folder gives only its .ics and .vcs files, matched regardless of case: b.VCS is taken, but
  // c.xcs and d.ics.txt are not. notes.txt is taken because it was named directly.
  const auto files = CvCalImport::GatherFiles(Options({dir / "in", dir / "notes.txt"}).paths);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].filename(), "a.ics");
  EXPECT_EQ(files[1].filename(), "b.VCS");
  EXPECT_EQ(files[2].filename(), "notes.txt");

  const auto summary = engine.Run(Options({dir / "in", dir / "notes.txt"}), {}, ui, &events);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->files, 3);
  // 1 + 2 + 8 = 11 events from a.ics, b.VCS and notes.txt.
  EXPECT_EQ(summary->total, 11);
  EXPECT_EQ(summary->counts.imported, 11);
  EXPECT_EQ(events.events.size(), 11u);
  // One progress step per event.
  EXPECT_EQ(ui.steps, 11);
}

TEST_F(ImportRun, NoFilesOrNoEvents) {
  std::filesystem::create_directory(dir / "empty");
  // An empty folder yields no files, so Run returns nothing and shows one message.
  EXPECT_FALSE(engine.Run(Options({dir / "empty"}), {}, ui, &events));
  ASSERT_EQ(ui.messages.size(), 1u);

  // Files without events: no progress window, and zeros.
  ScriptedRun quiet;
  WriteFile(dir / "none.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  const auto summary = engine.Run(Options({dir / "none.ics"}), {}, quiet, &events);
  ASSERT_TRUE(summary);
  EXPECT_TRUE(quiet.shown.empty());
  EXPECT_EQ(summary->Processed(), 0);
}

TEST_F(ImportRun, ACancelIsSeenAfterTheEventInHand) {
  WriteFile(dir / "ten.ics", Events(10));
  ui.cancelAfterSteps = 3;
  const auto summary = engine.Run(Options({dir / "ten.ics"}), {}, ui, &events);
  ASSERT_TRUE(summary);
  // The three events stepped through are imported; the other seven count as skipped, not failed.
  EXPECT_EQ(summary->counts.imported, 3);
  EXPECT_EQ(summary->counts.skipped, 7);
  EXPECT_EQ(summary->counts.failed, 0);
}

TEST_F(ImportRun, AFileThatCannotBeOpenedAsksWhetherToGoOn) {
  WriteFile(dir / "a.ics", Events(2));
  // OK: the next file is read; the missing one is in none of the counters.
  const auto goOn = engine.Run(Options({dir / "missing.ics", dir / "a.ics"}), {}, ui, &events);
  ASSERT_TRUE(goOn);
  EXPECT_EQ(goOn->counts.imported, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The message names the file that could not be opened.
  EXPECT_NE(ui.messages[0].find(u"missing.ics"), std::u16string::npos);

  // The missing file is counted on its own, in unreadable.
  EXPECT_EQ(goOn->unreadable, 1);
  // Alone, with nothing to import, it is told all the same.
  ScriptedRun alone;
  const auto only = engine.Run(Options({dir / "missing.ics"}), {}, alone, &events);
  ASSERT_TRUE(only);
  EXPECT_EQ(only->unreadable, 1);
  EXPECT_EQ(alone.messages.size(), 1u);

  // Cancel: the rest is skipped.
  ScriptedRun cancel;
  // Answering no to the go-on question stops the run, so a.ics's two events count as skipped.
  cancel.continueAnswers = {false};
  const auto stop = engine.Run(Options({dir / "missing.ics", dir / "a.ics"}), {}, cancel, &events);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->counts.imported, 0);
  EXPECT_EQ(stop->counts.skipped, 2);
}

TEST_F(ImportRun, FailedEventsAndUnknownVersions) {
  WriteFile(dir / "a.ics",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:no date\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nDTSTART:20240101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // substr(17) drops the 17 characters of "BEGIN:VCALENDAR\r\n", so VERSION:9 follows the begin
  // line directly.
  WriteFile(dir / "b.ics", "BEGIN:VCALENDAR\r\nVERSION:9\r\n" + Events(3).substr(17));
  WriteFile(dir / "c.ics", Events(1));
  const auto summary =
      engine.Run(Options({dir / "a.ics", dir / "b.ics", dir / "c.ics"}), {}, ui, &events);
  ASSERT_TRUE(summary);
  // total counts all six events in a, b and c, including those the run never reached.
  EXPECT_EQ(summary->total, 6);
  // a.ics's first event has no DTSTART and fails; its second event is the one import.
  EXPECT_EQ(summary->counts.failed, 1);
  EXPECT_EQ(summary->counts.imported, 1);
  EXPECT_EQ(summary->counts.skipped, 4);  // b's three and c's one were not reached
}

TEST(ImportWizardFlow, BackCancelAndFinish) {
  TempDir dir;
  WriteFile(dir / "a.ics", Events(2));
  const auto store = mirelo::store::CalendarStore::Open(dir / "calendar.mirelo");
  mirelo::LumoCharConverter converter(
      mirelo::SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001}}));
  CvCalImport engine;
  engine.Connect(*store->Redemption(), converter);
  const platform::RegistryKey settings;

  // Cancel on the first page: nothing more is shown.
  ScriptedImportWizard cancelled;
  cancelled.firstPage = {PageResult::kCancel};
  // A cancelled first page ends Execute with 0 after showing only page1.
  EXPECT_EQ(engine.Execute(nullptr, settings, cancelled), 0);
  EXPECT_EQ(cancelled.shown, std::vector<std::string>{"page1"});

  // Back from the filter page returns to the first page.
  ScriptedImportWizard wizard;
  wizard.options.paths = {platform::PathToText(dir / "a.ics")};
  wizard.options.folder = store->DefaultCalendar();
  wizard.goToFilter = true;
  // The first filter visit answers Back. The second goes on to import 2 events and the finish
  // page, as the shown list records.
  wizard.filterPage = {PageResult::kBack};
  EXPECT_EQ(engine.Execute(nullptr, settings, wizard), 0);
  EXPECT_EQ(wizard.shown, (std::vector<std::string>{"page1", "filter", "page1", "filter",
                                                    "import of 2", "finish"}));
  EXPECT_EQ(wizard.summary.counts.imported, 2);
  // Both events land in the store's default calendar.
  EXPECT_EQ(store->DefaultCalendar()->GetItems()->Count(), 2);
  // The second visit starts from what the first chose.
  ASSERT_EQ(wizard.visits.size(), 2u);
  EXPECT_EQ(wizard.visits[1].paths, wizard.options.paths);
  EXPECT_EQ(wizard.visits[1].folder, wizard.options.folder);
}

}  // namespace
