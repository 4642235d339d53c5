#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/unique_handle.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/outlook_h.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/host_test_support.h"

// The host as Outlook for its add-ins: it loads those of the user's list, calls
// them in Outlook's order for the version it plays, raises its events to them, and
// marks one that fails. The test runs in a Wine prefix of its own, where it
// registers its add-ins.
namespace {

using namespace mirelo::test;

using OutlookHost = HostRun;

// Outlook 2000 to 2007 tell their add-ins of the end before Quit, Outlook 2010
// after it: the add-in must cope with either, and the host plays each.
TEST_F(OutlookHost, CallsItsAddinsInOutlooksOrder) {
  struct Case {
    const wchar_t* version;
    std::vector<std::string> record;
  };
  const Case cases[] = {
      {L"9.0.0.2711",
       {"OnConnection 1", "OnAddInsUpdate", "OnStartupComplete", "NewExplorer", "Button added",
        "ViewSwitch", "Close", "OnBeginShutdown", "Quit", "OnDisconnection 0"}},
      {L"14.0.4760.1000",
       {"OnConnection 1", "GetCustomUI Microsoft.Outlook.Explorer", "Ribbon_OnLoad",
        "OnAddInsUpdate", "OnStartupComplete", "NewExplorer", "ViewSwitch", "Close", "Quit",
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
// Outlook's first window is: no NewExplorer for it, and the add-in finds it as the
// active explorer when it connects.
TEST_F(OutlookHost, StartsWithAnExplorerWithoutNewExplorer) {
  ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"12.0.4518.1014", "quit\n", {L"--explorer"}), 0u) << Log();
  EXPECT_EQ(Record(), (std::vector<std::string>{"OnConnection 1", "Button added", "OnAddInsUpdate",
                                                "OnStartupComplete", "Close", "OnBeginShutdown",
                                                "Quit", "OnDisconnection 0"}))
      << Log();
}

// A folder switch asks the sinks first, and one of them may cancel it; closing the
// last explorer ends Outlook.
TEST_F(OutlookHost, RaisesTheExplorersEventsToTheAddin) {
  ListAddin(Text(mirelo::test::kTestAddinProgId), 3);
  EXPECT_EQ(RunHost(L"12.0.4518.1014", "explorer\nfolder Inbox\nfolder Tasks\nclose-explorer\n"),
            0u)
      << Log();
  EXPECT_EQ(Record(), (std::vector<std::string>{
                          "OnConnection 1", "OnAddInsUpdate", "OnStartupComplete", "NewExplorer",
                          "Button added", "ViewSwitch", "BeforeFolderSwitch Inbox", "ViewSwitch",
                          "BeforeFolderSwitch Tasks cancelled", "Close", "OnBeginShutdown", "Quit",
                          "OnDisconnection 0"}))
      << Log();
  EXPECT_NE(Log().find("Folder switch cancelled"), std::string::npos) << Log();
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
            (std::vector<std::string>{"OnConnection 1", "GetCustomUI Microsoft.Outlook.Explorer",
                                      "Ribbon_OnLoad", "OnAddInsUpdate", "OnStartupComplete",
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

// A host started without waiting for it, over the fixture's store, running
// `script`; waited for when it goes.
class StartedHost {
 public:
  StartedHost(const TempDir& dir, const std::string& script, const std::wstring& more = L"") {
    WriteFile(dir / "script.txt", script);
    std::wstring line = L"\"" + OutlookServerProgram().wstring() + L"\" --store \"" +
                        (dir / "calendar.mirelo").wstring() + L"\" --script \"" +
                        (dir / "script.txt").wstring() + L"\" " + more;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &started)) {
      process_.Reset(started.hProcess);
      thread_.Reset(started.hThread);
    }
  }
  ~StartedHost() { Wait(); }
  StartedHost(const StartedHost&) = delete;
  StartedHost& operator=(const StartedHost&) = delete;

  bool Started() const { return static_cast<bool>(process_); }
  bool Wait() { return !process_ || WaitForSingleObject(process_.Get(), 30000) == WAIT_OBJECT_0; }

 private:
  platform::UniqueKernelHandle process_;
  platform::UniqueKernelHandle thread_;
};

bool OutlookRuns() {
  const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"_outlook_mutex_");
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

bool WaitForOutlook() {
  for (int waited = 0; waited < 200; ++waited) {
    if (OutlookRuns()) return true;
    Sleep(25);
  }
  return false;
}

// While it runs the host holds Outlook's mutex, by which other programs know that
// Outlook is running; it lets go of it as it ends.
TEST_F(OutlookHost, HoldsOutlooksMutexWhileItRuns) {
  ASSERT_FALSE(OutlookRuns());
  StartedHost host(dir_, "wait-window Nowhere 3000\nquit\n");
  ASSERT_TRUE(host.Started());
  EXPECT_TRUE(WaitForOutlook()) << "no mutex while the host runs";
  ASSERT_TRUE(host.Wait());
  EXPECT_FALSE(OutlookRuns()) << "the mutex outlived the host";
}

// Other processes that ask for "Outlook.Application" while the host runs get the
// host's own application, the one its add-ins have: its explorer is there.
TEST_F(OutlookHost, ServesItsApplicationToOtherProcesses) {
  RegisterOutlookServer(dir_ / "calendar.mirelo");
  {
    StartedHost host(dir_, "wait-window Nowhere 4000\nquit\n", L"--explorer");
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(WaitForOutlook());
    const ComApartment apartment;
    CLSID clsid;
    ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Outlook.Application", &clsid));
    platform::ComPtr<IDispatch> application;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                              application.PutVoid()));
    platform::ComPtr<_Application> outlook;
    ASSERT_HRESULT_SUCCEEDED(application.QueryInterface(__uuidof(_Application), outlook));
    platform::ComPtr<_Explorers> explorers;
    ASSERT_HRESULT_SUCCEEDED(outlook->get_Explorers(explorers.Put()));
    long count = 0;
    ASSERT_HRESULT_SUCCEEDED(explorers->get_Count(&count));
    EXPECT_EQ(count, 1) << "not the host's application";
  }
  EXPECT_EQ(RunOutlookServer({L"/UnregServer"}), 0u);
}

}  // namespace
