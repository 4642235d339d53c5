#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/addin/test_addin/test_addin.h"
#include "tests/support/outlook_server.h"
#include "tests/support/temp_dir.h"

// The host as Outlook for its add-ins: it loads those of the user's list, calls
// them in Outlook's order for the version it plays, raises its events to them, and
// marks one that fails. The test runs in a Wine prefix of its own, where it
// registers its add-ins.
namespace {

using mirelo::test::TempDir;

const std::u16string kAddins = u"Software\\Microsoft\\Office\\Outlook\\Addins";

std::u16string Text(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

std::wstring ClassIdText(const CLSID& clsid) {
  wchar_t text[40];
  StringFromGUID2(clsid, text, 40);
  return text;
}

void SetClassesValue(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), name, REG_SZ, value.c_str(), bytes),
            ERROR_SUCCESS)
      << "HKEY_CLASSES_ROOT\\" << platform::ToUtf8(Text(key.c_str()));
}

// An in-process server at the test add-in's DLL, beside the host.
void RegisterAddinClass(const wchar_t* progId, const CLSID& clsid) {
  const std::wstring id = ClassIdText(clsid);
  SetClassesValue(std::wstring(progId) + L"\\CLSID", nullptr, id);
  const auto dll = mirelo::test::OutlookServerProgram().parent_path() / L"MireloTestAddin.dll";
  SetClassesValue(L"CLSID\\" + id + L"\\InprocServer32", nullptr, dll.wstring());
  SetClassesValue(L"CLSID\\" + id + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
}

platform::RegistryKey AddinKey(const std::u16string& progId) {
  std::error_code error;
  auto key =
      platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser, kAddins + u"\\" + progId,
                                    platform::kKeyWrite | platform::kKeyRead, error);
  EXPECT_FALSE(error) << error.message();
  return key;
}

void ListAddin(const std::u16string& progId, uint32_t loadBehavior) {
  EXPECT_FALSE(AddinKey(progId).WriteDword(u"LoadBehavior", loadBehavior));
}

uint32_t LoadBehaviorOf(const std::u16string& progId) {
  std::error_code error;
  return AddinKey(progId).ReadDword(u"LoadBehavior", error).value_or(0);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream text(mirelo::test::ReadFile(file));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

class OutlookHost : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kAddins.c_str()));
    RegisterAddinClass(mirelo::test::kTestAddinProgId, mirelo::test::kTestAddinClsid);
    RegisterAddinClass(mirelo::test::kFailingAddinProgId, mirelo::test::kFailingAddinClsid);
    SetEnvironmentVariableW(mirelo::test::kRecordVariable, (dir_ / "record.txt").wstring().c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(mirelo::test::kRecordVariable, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(kAddins.c_str()));
  }

  // Runs the host over a store of its own with `script`; its exit status.
  DWORD RunHost(const std::wstring& version, const std::string& script,
                std::vector<std::wstring> more = {}) {
    mirelo::test::WriteFile(dir_ / "script.txt", script);
    std::vector<std::wstring> arguments{L"--store",   (dir_ / "calendar.mirelo").wstring(),
                                        L"--version", version,
                                        L"--script",  (dir_ / "script.txt").wstring(),
                                        L"--log",     (dir_ / "host.log").wstring()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return mirelo::test::RunOutlookServer(arguments);
  }
  std::vector<std::string> Record() { return Lines(dir_ / "record.txt"); }
  std::string Log() { return mirelo::test::ReadFile(dir_ / "host.log"); }

  TempDir dir_;
};

// Outlook 2000 to 2007 tell their add-ins of the end before Quit, Outlook 2010
// after it: the add-in must cope with either, and the host plays each.
TEST_F(OutlookHost, CallsItsAddinsInOutlooksOrder) {
  struct Case {
    const wchar_t* version;
    std::vector<std::string> record;
  };
  const Case cases[] = {
      {L"9.0.0.2711",
       {"OnConnection 1", "OnAddInsUpdate", "OnStartupComplete", "NewExplorer", "OnBeginShutdown",
        "Quit", "OnDisconnection 0"}},
      {L"14.0.4760.1000",
       {"OnConnection 1", "OnAddInsUpdate", "OnStartupComplete", "NewExplorer", "Quit",
        "OnBeginShutdown", "OnDisconnection 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(Text(c.version)));
    std::filesystem::remove(dir_ / "record.txt");
    ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
    EXPECT_EQ(RunHost(c.version, "explorer\nquit\n"), 0u) << Log();
    EXPECT_EQ(Record(), c.record) << Log();
    EXPECT_EQ(LoadBehaviorOf(Text(mirelo::test::kTestAddinProgId)), 3u);
  }
}

// An explorer open from the start is there before the add-ins connect, as
// Outlook's first window is: no NewExplorer for it.
TEST_F(OutlookHost, StartsWithAnExplorerWithoutNewExplorer) {
  ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"12.0.4518.1014", "quit\n", {L"--explorer"}), 0u) << Log();
  EXPECT_EQ(Record(),
            (std::vector<std::string>{"OnConnection 1", "OnAddInsUpdate", "OnStartupComplete",
                                      "OnBeginShutdown", "Quit", "OnDisconnection 0"}))
      << Log();
}

// An add-in that cannot be created or refuses to connect is marked as not loaded
// (LoadBehavior 2) and never called again; the others go on. One not set to load
// at startup is not even created.
TEST_F(OutlookHost, MarksAFailingAddinAndGoesOn) {
  ListAddin(Text(mirelo::test::kFailingAddinProgId), 3);
  ListAddin(u"Mirelo.NotRegistered", 3);
  ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"14.0.4760.1000", "quit\n"), 0u) << Log();

  EXPECT_EQ(LoadBehaviorOf(Text(mirelo::test::kFailingAddinProgId)), 2u);
  EXPECT_EQ(LoadBehaviorOf(u"Mirelo.NotRegistered"), 2u);
  EXPECT_EQ(LoadBehaviorOf(Text(mirelo::test::kTestAddinProgId)), 3u);
  auto record = Record();
  const auto refused = std::find(record.begin(), record.end(), "Refused");
  ASSERT_NE(refused, record.end()) << Log();
  record.erase(refused);
  EXPECT_EQ(record,
            (std::vector<std::string>{"OnConnection 1", "OnAddInsUpdate", "OnStartupComplete",
                                      "Quit", "OnBeginShutdown", "OnDisconnection 0"}))
      << Log();
  EXPECT_NE(Log().find("OnConnection Mirelo.TestAddin.Failing -> 0x80004005"), std::string::npos)
      << Log();

  // Marked, the failing add-ins are left alone from now on.
  std::filesystem::remove(dir_ / "record.txt");
  std::filesystem::remove(dir_ / "host.log");
  ListAddin(Text(mirelo::test::kTestAddinProgId), 2);
  EXPECT_EQ(RunHost(L"14.0.4760.1000", "quit\n"), 0u) << Log();
  EXPECT_TRUE(Record().empty()) << Log();
  EXPECT_EQ(Log().find("Create"), std::string::npos) << Log();
}

// The script's actions are logged; one the host does not know fails the run's
// status but not the run.
TEST_F(OutlookHost, ReportsAFailedActionAndGoesOn) {
  ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"14.0.4760.1000", "# a comment\nfly away\nselect 1\nexplorer\nquit\n"), 1u);
  const std::string log = Log();
  EXPECT_NE(log.find("> fly away"), std::string::npos) << log;
  EXPECT_NE(log.find("! line 2: unknown action"), std::string::npos) << log;
  EXPECT_NE(log.find("! line 3: no explorer is open"), std::string::npos) << log;
  EXPECT_EQ(Record().back(), "OnDisconnection 0");
}

}  // namespace
