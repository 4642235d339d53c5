#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "addin/running_outlook.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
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

// The stand-in's server killed while a client writes through it. A test of its own,
// in a Wine prefix of its own: Wine's rpcss keeps a killed server's class
// registration until the prefix's wineserver ends, so that every later activation in
// that session fails with RPC_S_SERVER_UNAVAILABLE instead of starting a new server.
namespace {

using namespace mirelo::outlook;
using mirelo::addin::ConnectToOutlook;
using mirelo::store::CalendarStore;
using mirelo::test::Date;

// An appointment of its own number: every part of it says the number, so that an
// item saved only in part shows.
void SaveNumbered(Items& items, int number) {
  const std::u16string mark = platform::FromUtf8(std::to_string(number));
  auto item =
      mirelo::test::NewAppointment(items, u"Item " + mark, Date(2010, 1, 1, 8) + number / 24.0, 30);
  item->SetBody(u"Body " + mark);
  item->SetLocation(u"Room " + mark);
  auto recipients = item->GetRecipients();
  for (const char* who : {"ann", "bob", "cy"}) {
    recipients->Add(platform::FromUtf8(std::string(who) + std::to_string(number) + "@example.com"));
  }
  item->Save();
}

// Killed while it writes, the server leaves every item whole or absent, and the
// client's next call fails as a ComError instead of crashing or waiting forever.
TEST(OutlookServerKilled, LeavesTheStoreWholeAndCallsFail) {
  const platform::ComApartment apartment;
  ASSERT_HRESULT_SUCCEEDED(apartment.Status());
  const mirelo::test::TempDir dir;
  const auto file = dir / "calendar.mirelo";
  mirelo::test::RegisterOutlookServer(file);
  auto application = ConnectToOutlook();
  auto items = mirelo::test::CalendarItems(*application);
  const auto processes = mirelo::test::OutlookServerProcesses();
  ASSERT_EQ(processes.size(), 1u);

  // The kill lands in the middle of a save, or between two.
  std::atomic<int> saved{0};
  std::atomic<bool> writing{true};
  std::thread killer([&] {
    while (saved < 20 && writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(mirelo::test::KillProcess(processes[0]));
  });
  std::string failure;
  try {
    for (int number = 1; number < 100000; ++number) {
      SaveNumbered(*items, number);
      saved = number;
    }
  } catch (const ComError& error) {
    failure = platform::ToUtf8(error.Description());
    EXPECT_LT(error.Status(), 0);
  }
  // A save that failed before the kill must not leave the killer waiting.
  writing = false;
  killer.join();
  EXPECT_FALSE(failure.empty()) << "the writes went on after the server was killed";

  // Any later call fails, and says why.
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { items->Count(); }, [&] { application->GetNamespace(); }}) {
    try {
      call();
      ADD_FAILURE() << "a call into the killed server succeeded";
    } catch (const ComError& error) {
      EXPECT_LT(error.Status(), 0);
      EXPECT_NE(platform::ToUtf8(error.Description()).find("no longer running"), std::string::npos)
          << platform::ToUtf8(error.Description());
    }
  }
  items.reset();
  application.reset();
  EXPECT_EQ(mirelo::test::RunOutlookServer({L"/UnregServer"}), 0u);

  const auto store = CalendarStore::Open(file);
  auto walk = store->DefaultCalendar()->GetItems();
  const int32_t count = walk->Count();
  EXPECT_GE(count, saved.load());
  EXPECT_LE(count, saved.load() + 1);
  for (int32_t i = 1; i <= count; ++i) {
    auto item = std::dynamic_pointer_cast<AppointmentItem>(walk->Item(i));
    ASSERT_TRUE(item);
    const std::string subject = platform::ToUtf8(item->Subject());
    SCOPED_TRACE(subject);
    ASSERT_EQ(subject.rfind("Item ", 0), 0u);
    const std::string number = subject.substr(5);
    EXPECT_EQ(platform::ToUtf8(item->Body()), "Body " + number);
    EXPECT_EQ(platform::ToUtf8(item->Location()), "Room " + number);
    auto recipients = item->GetRecipients();
    ASSERT_EQ(recipients->Count(), 3);
    EXPECT_EQ(platform::ToUtf8(recipients->Item(3)->Address()), "cy" + number + "@example.com");
  }
}

}  // namespace
