#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "addin/late_bound.h"
#include "addin/running_outlook.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "platform/utf.h"
#include "platform/win32/com_apartment.h"
#include "store/calendar_store.h"
#include "tests/support/ole_date_text.h"
#include "tests/support/outlook_server.h"
#include "tests/support/seam_suite.h"
#include "tests/support/temp_dir.h"

// The late-bound seam against the stand-in's server in a process of its own, as the
// add-in and the tool meet Outlook: started by COM, ended by the last release. The
// test runs in a Wine prefix of its own, in which it registers the server.
namespace {

using namespace mirelo::outlook;
using mirelo::addin::ConnectToOutlook;
using mirelo::store::CalendarStore;
using mirelo::test::Date;

constexpr auto kServerEnds = std::chrono::seconds(20);

class OutlookServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.Status());
    // A server left by an earlier test would serve that test's store.
    ASSERT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
  }

  platform::ComApartment apartment_;
  mirelo::test::TempDir dir_;
};

// The shared scenarios, each against a server started for it over a store of its
// own, which must end once the scenario let go of Outlook.
TEST_F(OutlookServer, TheEnginesCallsAnswerAsOutlooksDo) {
  mirelo::test::RunSeamSuite(
      [](const std::filesystem::path& file) {
        mirelo::test::RegisterOutlookServer(file);
        return ConnectToOutlook();
      },
      dir_.path(),
      [](const mirelo::test::SeamScenario&) {
        EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds))
            << "the server still runs after its last object was released";
      });
}

// One server process for every client (REGCLS_MULTIPLEUSE), started by the first
// CoCreateInstance and ended by the last Release, reporting the version it was
// registered with.
TEST_F(OutlookServer, StartsOnTheFirstCallAndEndsAfterTheLastRelease) {
  mirelo::test::RegisterOutlookServer(dir_ / "calendar.mirelo", L"11.0.0.5510");
  EXPECT_TRUE(mirelo::test::OutlookServerProcesses().empty());

  CLSID clsid;
  ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Outlook.Application", &clsid));
  platform::ComPtr<IDispatch> first;
  ASSERT_HRESULT_SUCCEEDED(
      CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, first.PutVoid()));
  const auto processes = mirelo::test::OutlookServerProcesses();
  EXPECT_EQ(processes.size(), 1u);
  {
    const mirelo::addin::LateBound application(first, mirelo::addin::ObjectKind::Application,
                                               std::make_shared<mirelo::addin::DispatchIds>());
    EXPECT_EQ(mirelo::addin::ToText(application.Get(u"Version")), u"11.0.0.5510");
  }

  auto second = ConnectToOutlook();
  auto folder = second->GetNamespace()->GetDefaultFolder(kFolderCalendar);
  EXPECT_EQ(mirelo::test::OutlookServerProcesses(), processes);

  // Objects the second client still holds keep the server, whatever the first does.
  first.Reset();
  second.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(mirelo::test::OutlookServerProcesses(), processes);
  EXPECT_EQ(platform::ToUtf8(folder->Name()), "Calendar");
  folder.reset();
  EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));

  // And the next call starts it again.
  auto again = ConnectToOutlook();
  EXPECT_EQ(mirelo::test::OutlookServerProcesses().size(), 1u);
  again.reset();
  EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
}

// What is registered under the name is what answers; with the name gone, a
// connection fails as a ComError.
TEST_F(OutlookServer, WithoutARegistrationTheConnectionFails) {
  ASSERT_EQ(mirelo::test::RunOutlookServer({L"/UnregServer"}), 0u);
  EXPECT_THROW(ConnectToOutlook(), ComError);
  // Unregistering twice is no failure; registering again restores the name.
  EXPECT_EQ(mirelo::test::RunOutlookServer({L"/UnregServer"}), 0u);
  mirelo::test::RegisterOutlookServer(dir_ / "calendar.mirelo");
  EXPECT_NO_THROW(ConnectToOutlook());
  EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(kServerEnds));
}

// Start options the server does not know end it with a message and status 2
// before it touches the registry or COM.
TEST_F(OutlookServer, RefusesOptionsItDoesNotKnow) {
  struct Case {
    const char* name;
    std::vector<std::wstring> arguments;
    DWORD status;
  };
  const Case cases[] = {
      {"Help", {L"/?"}, 0},
      {"AVersionOutlookNeverHad", {L"--version", L"13.0.0.1"}, 2},
      {"AVersionWithoutItsValue", {L"-Embedding", L"--version"}, 2},
      {"AnEmptyStore", {L"--store="}, 2},
      {"AnUnknownSwitch", {L"/Quiet"}, 2},
      {"ALooseArgument", {L"calendar.mirelo"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mirelo::test::RunOutlookServer(c.arguments), c.status);
  }
  EXPECT_TRUE(mirelo::test::OutlookServerProcesses().empty());
}

// A real Outlook's registration is never taken over, nor removed.
TEST_F(OutlookServer, LeavesAnotherProgramsOutlookApplicationAlone) {
  ASSERT_EQ(mirelo::test::RunOutlookServer({L"/UnregServer"}), 0u);
  const std::wstring other = L"{0006F03A-0000-0000-C000-000000000046}";
  const auto bytes = static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t));
  ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, L"Outlook.Application\\CLSID", nullptr, REG_SZ,
                            other.c_str(), bytes),
            ERROR_SUCCESS);
  const auto owner = [] {
    std::wstring value(64, L'\0');
    auto size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CLASSES_ROOT, L"Outlook.Application\\CLSID", nullptr, RRF_RT_REG_SZ,
                     nullptr, value.data(), &size) != ERROR_SUCCESS) {
      return std::wstring();
    }
    return std::wstring(value.c_str());
  };
  EXPECT_EQ(mirelo::test::RunOutlookServer({L"/RegServer"}), 1u);
  EXPECT_EQ(owner(), other);
  EXPECT_EQ(mirelo::test::RunOutlookServer({L"/UnregServer"}), 0u);
  EXPECT_EQ(owner(), other);

  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Outlook.Application");
  RegDeleteKeyW(HKEY_CLASSES_ROOT, L"Outlook.Application");
  mirelo::test::RegisterOutlookServer(dir_ / "calendar.mirelo");
}

}  // namespace
