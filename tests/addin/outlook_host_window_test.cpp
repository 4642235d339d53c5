#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "store/calendar_store.h"
#include "tests/addin/host_test_support.h"
#include "tests/support/run_tool.h"

// The host's explorer window with the test add-in: its button on the toolbar of
// Outlook 2003, its button on the ribbon of Outlook 2010, each pressed as a user
// would, and a screenshot of each kept in the build tree.
namespace {

using namespace mirelo::test;

using OutlookHostWindow = HostRun;

std::string ShotPath(const std::string& name) {
  const std::filesystem::path folder = MIRELO_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const auto file = folder / name;
  std::filesystem::remove(file);
  return file.string();
}

// A BMP file of a window-sized picture.
void ExpectPicture(const std::string& file) {
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  const std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
}

// The host shows the sample calendar, as a user's Outlook shows theirs.
void AddSampleCalendar(const std::filesystem::path& store) {
  const auto added = mirelo::test::RunTool(
      {"add", "--json", MIRELO_SOURCE_DIR "/samples/calendar.json", "--store", store.string()});
  ASSERT_EQ(added.status, 0) << added.err;
}

size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// Outlook 2003 draws the add-in's button on its toolbar, Outlook 2010 on the ribbon
// the add-in's markup describes; pressed once by its id and once by its caption.
TEST_F(OutlookHostWindow, TheAddinsButtonIsDrawnAndCountsItsClicks) {
  const struct {
    const wchar_t* version;
    const char* shot;
    const char* id;
    const char* caption;
    std::vector<std::pair<std::string, size_t>> counts;  // record lines and how often
  } cases[] = {
      {L"11.0.0.5510",
       "host_toolbar_outlook2003.bmp",
       "Mirelo.Test.Button",
       "Mirelo Test",
       {{"Button added", 1}, {"Ribbon_OnLoad", 0}}},
      {L"14.0.4760.1000",
       "host_ribbon_outlook2010.bmp",
       "MireloTestButton",
       "Test Button",
       {{"Ribbon_OnLoad", 1}, {"Button added", 0}}},
  };
  AddSampleCalendar(dir_ / "calendar.mirelo");
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(Text(c.version)));
    std::filesystem::remove(dir_ / "record.txt");
    ListAddin(Text(kTestAddinProgId), 3);
    const std::string shot = ShotPath(c.shot);
    EXPECT_EQ(RunHost(c.version,
                      std::string("press ") + c.id + "\npress \"" + c.caption +
                          "\"\nscreenshot \"" + shot + "\"\nquit\n",
                      {L"--explorer"}),
              0u)
        << Log();
    const auto record = Record();
    for (const auto& [line, count] : c.counts) EXPECT_EQ(CountOf(record, line), count) << line;
    EXPECT_EQ(CountOf(record, "Click 1"), 1u) << Log();
    EXPECT_EQ(CountOf(record, "Click 2"), 1u) << Log();
    ExpectPicture(shot);
  }
}

// The menu opens another explorer, which the add-in hears of and gives its button.
TEST_F(OutlookHostWindow, TheMenuOpensAnotherExplorer) {
  ListAddin(Text(kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"10.0.0.2627", "press \"New Window\"\nclose-explorer\nclose-explorer\n",
                    {L"--explorer"}),
            0u)
      << Log();
  const auto record = Record();
  EXPECT_EQ(CountOf(record, "NewExplorer"), 1u) << Log();
  EXPECT_EQ(CountOf(record, "Button added"), 2u) << Log();
  EXPECT_EQ(CountOf(record, "Close"), 2u) << Log();
  EXPECT_EQ(record.back(), "OnDisconnection 0") << Log();
}

// A script types into the dialog an add-in opens and answers it, then answers the
// next one otherwise; it waits for a window by its title, and one that never comes
// fails the run.
TEST_F(OutlookHostWindow, AScriptAnswersTheAddinsDialogs) {
  ListAddin(Text(kTestAddinProgId), 3);
  SetEnvironmentVariableW(kAskVariable, L"1");
  const DWORD status = RunHost(L"11.0.0.5510",
                               "wait-window \"Calendar - Microsoft Outlook\"\n"
                               "type 100 \"Hello there\"\n"
                               "answer 1\n"
                               "press \"Mirelo Test\"\n"
                               "answer 2\n"
                               "press \"Mirelo Test\"\n"
                               "wait-window Nowhere 300\n"
                               "quit\n",
                               {L"--explorer"});
  SetEnvironmentVariableW(kAskVariable, nullptr);
  EXPECT_EQ(status, 1u) << Log();
  const auto record = Record();
  const std::vector<std::string> clicks(std::find(record.begin(), record.end(), "Click 1"),
                                        std::find(record.begin(), record.end(), "Close"));
  EXPECT_EQ(clicks,
            (std::vector<std::string>{"Click 1", "Typed Hello there", "Click 2", "Cancelled"}))
      << Log();
  EXPECT_NE(Log().find("! line 7: no such window came"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("! line 1"), std::string::npos) << Log();
}

// The item list shows the current folder's items; a selection of several is what
// the add-in finds in the explorer's Selection when its button is clicked.
TEST_F(OutlookHostWindow, TheSelectionOfTheItemListReachesTheAddin) {
  {
    const auto store = mirelo::store::CalendarStore::Open(dir_ / "calendar.mirelo");
    const auto items = store->Application()->GetNamespace()->GetDefaultFolder(9)->GetItems();
    for (const char16_t* subject : {u"Dentist", u"Team meeting", u"Birthday"}) {
      const auto item = items->Add(mirelo::outlook::ItemType::Appointment);
      item->SetSubject(subject);
      item->Save();
    }
  }
  ListAddin(Text(kTestAddinProgId), 3);
  const std::string shot = ShotPath("host_selection_outlook2007.bmp");
  EXPECT_EQ(RunHost(L"12.0.4518.1014",
                    "select 1 3\n"
                    "screenshot \"" +
                        shot +
                        "\"\n"
                        "press \"Mirelo Test\"\n"
                        "folder Inbox\n"
                        "press \"Mirelo Test\"\n"
                        "quit\n",
                    {L"--explorer"}),
            0u)
      << Log();
  const auto record = Record();
  EXPECT_EQ(CountOf(record, "Selected Dentist Birthday"), 1u) << Log();
  // The switch to another folder empties the selection.
  EXPECT_EQ(CountOf(record, "Click 2"), 1u) << Log();
  EXPECT_EQ(std::count_if(record.begin(), record.end(),
                          [](const std::string& line) { return line.rfind("Selected", 0) == 0; }),
            1)
      << Log();
  ExpectPicture(shot);
}

}  // namespace
