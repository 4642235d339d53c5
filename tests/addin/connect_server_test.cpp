#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <string>

#include "addin/connect.h"
#include "addin/outlook_version.h"
#include "platform/utf.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/com_ptr.h"
#include "tests/support/outlook_server.h"
#include "tests/support/temp_dir.h"

// The add-in connected to the stand-in's server in a process of its own, as Outlook
// hands it its application: the version comes through the process boundary, and
// once the add-in lets go the server has no reference left and ends.
namespace {

using mirelo::addin::CConnect;

TEST(ConnectToOutlookServer, ConnectsAndLetsGoOfEverything) {
  platform::ComApartment apartment;
  ASSERT_HRESULT_SUCCEEDED(apartment.Status());
  mirelo::test::TempDir dir;
  // The server reports the versions Outlook had and no other (an "8.5" is refused at
  // its registration): the add-in's refusal is tested in its own process.
  struct Case {
    const wchar_t* version;
    int32_t major;
  };
  for (const Case& c : {Case{L"9.0.0.2711", 9}, Case{L"14.0.4760.1000", 14}}) {
    const std::wstring version = c.version;
    SCOPED_TRACE(platform::ToUtf8(std::u16string(version.begin(), version.end())));
    ASSERT_TRUE(mirelo::test::WaitForOutlookServerToEnd(std::chrono::seconds(20)));
    mirelo::test::RegisterOutlookServer(dir / "calendar.mirelo", version);
    CLSID clsid;
    ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Outlook.Application", &clsid));
    platform::ComPtr<IDispatch> outlook;
    ASSERT_HRESULT_SUCCEEDED(
        CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, outlook.PutVoid()));

    auto connect = CConnect::Create();
    EXPECT_HRESULT_SUCCEEDED(
        connect->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
    EXPECT_NE(connect->Application(), nullptr);
    EXPECT_EQ(mirelo::addin::GetOutlookVersion(), c.major);
    // The stand-in's Outlook has no explorer window: nothing but the connection.
    EXPECT_EQ(connect->ExplorerCount(), 0u);
    EXPECT_EQ(connect->Engine(), nullptr);

    connect->OnQuit();
    EXPECT_HRESULT_SUCCEEDED(connect->OnBeginShutdown(nullptr));
    EXPECT_HRESULT_SUCCEEDED(connect->OnDisconnection(ext_dm_HostShutdown, nullptr));
    connect.Reset();
    outlook.Reset();
    EXPECT_TRUE(mirelo::test::WaitForOutlookServerToEnd(std::chrono::seconds(20)))
        << "the add-in still holds a reference into the server";
  }
}

}  // namespace
