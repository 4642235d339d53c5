#include <gtest/gtest.h>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/recipients.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace mirelo::outlook;
using mirelo::store::CalendarStore;

constexpr int kRecipientsPerItem = 400;

#ifndef _WIN32
// Adds large items forever; each one is a single transaction.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file) {
  try {
    const auto store = CalendarStore::Open(file);
    const auto items = store->DefaultCalendar()->GetItems();
    for (int n = 0;; ++n) {
      auto item = std::dynamic_pointer_cast<AppointmentItem>(items->Add(ItemType::Appointment));
      item->SetSubject(u"item " + std::u16string(1, static_cast<char16_t>(u'a' + n % 26)));
      for (int i = 0; i < kRecipientsPerItem; ++i)
        item->GetRecipients()->Add(u"person" + std::u16string(1, u'0' + i % 10) + u"@example.com");
      item->Save();
    }
  } catch (...) {
    _exit(3);
  }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  mirelo::store::Database database(file);
  mirelo::store::Statement check(database, "PRAGMA integrity_check");
  return check.Step() ? check.Text(0) : std::string();
}
#endif

// A writer killed at any moment leaves whole items only: every item it saved has
// all its recipients, and the store opens and takes new items.
TEST(StoreCrash, KilledWriterLeavesNoHalfWrittenItem) {
#ifdef _WIN32
  GTEST_SKIP() << "the killed-writer test runs in the native build";
#else
  mirelo::test::TempDir dir;
  const auto file = dir / "store.mirelo";
  CalendarStore::Open(file);  // made before the writer starts, so both see one store

  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteUntilKilled(file);
    // Let it write a while; the kill then lands inside some transaction or other.
    usleep(static_cast<useconds_t>(300000 + round * 170000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

    EXPECT_EQ(IntegrityCheck(file), "ok");
    const auto store = CalendarStore::Open(file);
    const auto items = store->DefaultCalendar()->GetItems();
    int count = 0;
    for (auto item = items->GetFirst(); item; item = items->GetNext()) {
      ++count;
      const auto appointment = std::dynamic_pointer_cast<AppointmentItem>(item);
      ASSERT_EQ(appointment->GetRecipients()->Count(), kRecipientsPerItem) << "item " << count;
    }
    EXPECT_GT(count, 0);
    auto more = items->Add(ItemType::Appointment);
    std::dynamic_pointer_cast<AppointmentItem>(more)->GetRecipients()->Add(u"x@example.com");
    EXPECT_NO_THROW(more->Save());
    more->Delete();
  }
#endif
}

}  // namespace
