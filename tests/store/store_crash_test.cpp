#include <gtest/gtest.h>

#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "store/seed/item_creation.h"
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
        item->GetRecipients()->Add(
            u"person" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"@example.com");
      item->Save();
    }
  } catch (...) {
    _exit(3);
  }
}

constexpr int kExceptionsPerSeries = 30;

// A daily series whose first occurrences are alternately deleted and moved by an
// hour.
mirelo::store::ItemInput SeriesWithExceptions() {
  using mirelo::AddDays;
  using mirelo::AddMinutes;
  mirelo::store::ItemInput input;
  input.subject = u"Standing call";
  input.start = *mirelo::MakeOleDate(2010, 3, 1, 9);
  input.end = AddMinutes(input.start, 30);
  mirelo::store::RecurrenceInput recurrence;
  recurrence.type = mirelo::outlook::RecurrenceType::kDaily;
  recurrence.interval = 1;
  recurrence.occurrences = 2 * kExceptionsPerSeries;
  for (int day = 0; day < kExceptionsPerSeries; ++day) {
    mirelo::store::ExceptionInput exception;
    exception.originalDate = AddDays(input.start, day);
    exception.deleted = day % 2 == 0;
    if (!exception.deleted) {
      exception.start = AddMinutes(exception.originalDate, 60);
      exception.end = AddMinutes(exception.start, 30);
    }
    recurrence.exceptions.push_back(exception);
  }
  input.recurrence = recurrence;
  return input;
}

// Adds series with their exceptions forever, as `mirelo add` does.
[[noreturn]] void AddSeriesUntilKilled(const std::filesystem::path& file) {
  try {
    const auto store = CalendarStore::Open(file);
    const auto mapi = store->Redemption()->CreateMapiUtils();
    const auto input = SeriesWithExceptions();
    for (;;) mirelo::store::CreateItemFromInput(*store, *mapi, input);
  } catch (...) {
    _exit(3);
  }
}

// Kills a child running `write` on `file` after a while, in each round at another
// moment; returns false when the child stopped by itself.
bool KillWriterAfter(const std::filesystem::path& file, void (*write)(const std::filesystem::path&),
                     int round) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    write(file);
    _exit(4);
  }
  usleep(static_cast<useconds_t>(300000 + round * 170000));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  mirelo::store::Database database(file);
  mirelo::store::Statement check(database, "PRAGMA integrity_check");
  return check.Step() ? check.Text(0) : std::string();
}
#endif

// A writer killed at any moment leaves whole items only: every item it saved has
// all its recipients, every series all its exceptions, and the store opens and
// takes new items.
TEST(StoreCrash, KilledWriterLeavesNoHalfWrittenItem) {
#ifdef _WIN32
  GTEST_SKIP() << "the killed-writer tests run in the native build";
#else
  const struct {
    const char* what;
    void (*write)(const std::filesystem::path&);
    int (*parts)(AppointmentItem&);  // what a whole item has `whole` of
    int whole;
  } cases[] = {
      {"items with their recipients", WriteUntilKilled,
       [](AppointmentItem& item) { return item.GetRecipients()->Count(); }, kRecipientsPerItem},
      {"series with their exceptions", AddSeriesUntilKilled,
       [](AppointmentItem& item) { return item.GetRecurrencePattern()->Exceptions()->Count(); },
       kExceptionsPerSeries},
  };
  for (const auto& c : cases) {
    mirelo::test::TempDir dir;
    const auto file = dir / "store.mirelo";
    CalendarStore::Open(file);  // made before the writer starts, so both see one store
    for (int round = 0; round < 3; ++round) {
      // Let it write a while; the kill then lands inside some transaction or other.
      ASSERT_TRUE(KillWriterAfter(file, c.write, round)) << c.what << ": stopped by itself";
      EXPECT_EQ(IntegrityCheck(file), "ok") << c.what;
      const auto store = CalendarStore::Open(file);
      const auto items = store->DefaultCalendar()->GetItems();
      int count = 0;
      for (auto item = items->GetFirst(); item; item = items->GetNext()) {
        ++count;
        ASSERT_EQ(c.parts(*std::dynamic_pointer_cast<AppointmentItem>(item)), c.whole)
            << c.what << ", item " << count;
      }
      EXPECT_GT(count, 0) << c.what;
      auto more = items->Add(ItemType::Appointment);
      std::dynamic_pointer_cast<AppointmentItem>(more)->GetRecipients()->Add(u"x@example.com");
      EXPECT_NO_THROW(more->Save()) << c.what;
      more->Delete();
    }
  }
#endif
}

}  // namespace
