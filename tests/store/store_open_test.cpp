/*
 * Tests how CalendarStore::Open treats the file it is given. It covers creating a store and
 * finding it unchanged on reopen, and a reader that opens while a write batch is uncommitted. It
 * covers stores in a folder made unwritable, including an older schema that must be read without
 * upgrading and a store with a leftover write-ahead file that must be refused. It also covers an
 * empty file and files that are not current stores, which must be refused with a message and left
 * byte for byte as they were. RunSql and OpenError wrap a single Database statement batch and a
 * failed Open.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/recurrence_exception.h"
#include "engine/core/outlook/recurrence_exceptions.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "store/calendar_store.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tests/store/schema5_layout.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::store::CalendarStore;
using mirelo::store::StoreError;
using mirelo::test::ReadFile;
using mirelo::test::TempDir;
using mirelo::test::WriteFile;

// The Database is a temporary that lives only until the end of this statement, so nothing of it is
// held while the caller reads the file afterwards.
void RunSql(const std::filesystem::path& file, const char* sql) {
  mirelo::store::Database(file).Execute(sql);
}

// Returns the StoreError message, or an empty string when Open succeeds; callers search it with
// find, so an empty result makes their EXPECT_NE fail. Any other exception type passes through.
std::string OpenError(const std::filesystem::path& file) {
  try {
    CalendarStore::Open(file);
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

TEST(StoreOpen, CreatesAStoreWithItsDefaultFoldersOnce) {
  TempDir dir;
  const auto file = dir / "new.mirelo";
  {
    // This store is released at the end of the block, so the second Open below starts from the
    // file alone.
    const auto store = CalendarStore::Open(file);
    EXPECT_EQ(store->DefaultCalendar()->FolderPath(), u"\\\\Personal Folders\\Calendar");
    auto item = store->DefaultCalendar()->GetItems()->Add(mirelo::outlook::ItemType::Appointment);
    item->SetSubject(u"kept");
    item->Save();
  }
  // Opening again finds the store as it was left.
  const auto store = CalendarStore::Open(file);
  // One item shows that the reopened default calendar is the folder the item was saved into.
  EXPECT_EQ(store->DefaultCalendar()->GetItems()->Count(), 1);
}

// While one process writes, another opens the store and reads what was committed,
// without waiting for the writer and without failing as locked.
TEST(StoreOpen, AReaderOpensAndReadsWhileAnotherWrites) {
  TempDir dir;
  const auto file = dir / "busy.mirelo";
  const auto writer = CalendarStore::Open(file);
  // Saves made while this batch is open stay uncommitted until Commit.
  auto batch = writer->BeginWrites();
  auto item = writer->DefaultCalendar()->GetItems()->Add(mirelo::outlook::ItemType::Appointment);
  item->SetSubject(u"not yet");
  item->Save();

  std::shared_ptr<CalendarStore> reader;
  ASSERT_NO_THROW(reader = CalendarStore::Open(file));
  // The reader must not see the uncommitted save, and must not have waited for or failed on the
  // writer's batch.
  EXPECT_EQ(reader->DefaultCalendar()->GetItems()->Count(), 0);
  batch.Commit();
  // The same reader, not reopened, sees the row once the batch commits.
  EXPECT_EQ(reader->DefaultCalendar()->GetItems()->Count(), 1);
}

#ifndef _WIN32
// A folder this process cannot write, as a shared or archived calendar lies in one.
// Root writes wherever the mode bits say not, so for it the folder is made immutable.
class ReadOnlyFolder {
 public:
  // Removes the write bits for owner, group and others; when access still grants writing, as it
  // does for root, the directory is also made immutable, and immutable_ records whether that
  // worked.
  explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::permissions(folder_,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (access(folder_.c_str(), W_OK) == 0) immutable_ = SetImmutable(true);
  }
  // The immutable flag is cleared before the mode is restored, because an immutable directory's
  // mode cannot be changed. Only the owner's write bit comes back, which is enough for TempDir to
  // remove the folder.
  ~ReadOnlyFolder() {
    if (immutable_) SetImmutable(false);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  // False when neither the mode bits nor the immutable flag keep this process from writing; the
  // tests then skip instead of checking a store that could still be written.
  bool Holds() const { return access(folder_.c_str(), W_OK) != 0 || immutable_; }

 private:
  // Reads the directory's inode flags, sets or clears only FS_IMMUTABLE_FL, and writes them back.
  // If the read fails the write is skipped; the descriptor is closed whenever open succeeded.
  bool SetImmutable(bool on) {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }

  std::filesystem::path folder_;
  // Set only when the constructor made the folder immutable, so the destructor clears only a flag
  // it set.
  bool immutable_ = false;
};

TEST(StoreOpen, AStoreInAFolderThatCannotBeWrittenIsRead) {
  TempDir dir;
  const auto folder = dir / "archive";
  std::filesystem::create_directory(folder);
  {
    const auto store = CalendarStore::Open(folder / "old.mirelo");
    auto item = store->DefaultCalendar()->GetItems()->Add(mirelo::outlook::ItemType::Appointment);
    item->SetSubject(u"kept");
    item->Save();
  }
  // The store above is made and closed while the folder is still writable; only then is it locked.
  const ReadOnlyFolder readOnly(folder);
  if (!readOnly.Holds()) GTEST_SKIP() << "no folder can be made read-only here";
  std::shared_ptr<CalendarStore> store;
  ASSERT_NO_THROW(store = CalendarStore::Open(folder / "old.mirelo"));
  EXPECT_EQ(store->DefaultCalendar()->GetItems()->Count(), 1);
  auto item = store->DefaultCalendar()->GetItems()->Add(mirelo::outlook::ItemType::Appointment);
  // Reading works, but a save into the unwritable store must fail.
  EXPECT_THROW(item->Save(), mirelo::outlook::ComError);
}

// A store of the schema before changed occurrences kept their own fields, which this
// process cannot upgrade where it lies, still shows its series with their exceptions.
TEST(StoreOpen, AnOlderStoreInAFolderThatCannotBeWrittenIsReadAsItStands) {
  TempDir dir;
  const auto folder = dir / "archive";
  std::filesystem::create_directory(folder);
  const auto file = folder / "old.mirelo";
  {
    const auto store = CalendarStore::Open(file);
    auto item = std::dynamic_pointer_cast<mirelo::outlook::AppointmentItem>(
        store->DefaultCalendar()->GetItems()->Add(mirelo::outlook::ItemType::Appointment));
    item->SetSubject(u"Weekly");
    item->SetStart(*mirelo::MakeOleDate(2010, 6, 7, 10, 0));
    item->GetRecurrencePattern()->SetOccurrences(3);
    item->Save();
    auto moved =
        item->GetRecurrencePattern()->GetOccurrence(*mirelo::MakeOleDate(2010, 6, 14, 10, 0));
    moved->SetStart(*mirelo::MakeOleDate(2010, 6, 15, 10, 0));
    moved->Save();
  }
  {
    mirelo::store::Database database(file);
    // Shapes the file as schema 5, then drops the exception columns and marks it as version 3. The
    // checkpoint and the switch to journal_mode DELETE fold everything into the file itself,
    // leaving no write-ahead file beside it to be refused.
    mirelo::test::LayOutAsSchema5(database);
    database.Execute(
        "DROP INDEX exceptions_by_subject; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN subject; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN location; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN body; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN reminder_set; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN reminder_minutes; "
        "ALTER TABLE recurrence_exceptions DROP COLUMN busy_status; "
        "PRAGMA user_version = 3; PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;");
  }
  const ReadOnlyFolder readOnly(folder);
  if (!readOnly.Holds()) GTEST_SKIP() << "no folder can be made read-only here";
  std::shared_ptr<CalendarStore> store;
  // Open must read the old schema in place, since the folder forbids upgrading it.
  ASSERT_NO_THROW(store = CalendarStore::Open(file));
  auto item = std::dynamic_pointer_cast<mirelo::outlook::AppointmentItem>(
      store->DefaultCalendar()->GetItems()->Item(1));
  const auto exceptions = item->GetRecurrencePattern()->Exceptions();
  ASSERT_EQ(exceptions->Count(), 1);
  const auto moved = exceptions->Item(1)->GetAppointmentItem();
  EXPECT_EQ(moved->Start(), *mirelo::MakeOleDate(2010, 6, 15, 10, 0));
  // The old layout holds no subject of an exception's own, so the moved occurrence shows the
  // series' subject.
  EXPECT_EQ(moved->Subject(), u"Weekly");
}

// Changes a writer has not merged into the store file yet lie beside it; a reader
// that cannot merge them must not show the store without them.
TEST(StoreOpen, AStoreWithUnmergedChangesInAFolderThatCannotBeWrittenIsRefused) {
  TempDir dir;
  const auto folder = dir / "archive";
  std::filesystem::create_directory(folder);
  // The returned store is a temporary and is released at once, leaving only the file.
  CalendarStore::Open(folder / "old.mirelo");
  // A non-empty file under the write-ahead name stands for changes not yet merged.
  WriteFile(folder / "old.mirelo-wal", std::string(4096, 'w'));
  const ReadOnlyFolder readOnly(folder);
  if (!readOnly.Holds()) GTEST_SKIP() << "no folder can be made read-only here";
  EXPECT_THROW(CalendarStore::Open(folder / "old.mirelo"), mirelo::store::StoreError);
}
#endif

TEST(StoreOpen, AnEmptyFileBecomesAStore) {
  TempDir dir;
  WriteFile(dir / "empty", "");
  // An empty file is laid out as a new store, and its default calendar can be reached.
  EXPECT_NO_THROW(CalendarStore::Open(dir / "empty")->DefaultCalendar());
}

// Each of these files must be refused with a message that says why, and be left
// exactly as it was: never a silent reset.
TEST(StoreOpen, RefusesFilesThatAreNotStoresAndLeavesThemAlone) {
  TempDir dir;
  const auto text = dir / "notes.txt";
  WriteFile(text, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  EXPECT_NE(OpenError(text).find("is not a Mirelo calendar store"), std::string::npos);
  EXPECT_EQ(ReadFile(text), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");

  const auto other = dir / "other.db";
  // A valid SQLite database of another program must be refused just like plain text.
  RunSql(other, "CREATE TABLE t(x); INSERT INTO t VALUES(42);");
  const std::string before = ReadFile(other);
  EXPECT_NE(OpenError(other).find("is not a Mirelo calendar store"), std::string::npos);
  EXPECT_EQ(ReadFile(other), before);

  const auto newer = dir / "newer.mirelo";
  CalendarStore::Open(newer);
  // The checkpoint and the DELETE journal mode leave every change in the file, so the bytes read
  // next are the whole store to compare after the refused Open.
  RunSql(newer,
         "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; PRAGMA user_version = 7;");
  const std::string newerBytes = ReadFile(newer);
  const std::string message = OpenError(newer);
  EXPECT_NE(message.find("schema version 7, newer than this program's (6)"), std::string::npos)
      << message;
  EXPECT_EQ(ReadFile(newer), newerBytes);

  // A store of the first schema lacks the recurrence columns: refused, not reset.
  const auto older = dir / "older.mirelo";
  CalendarStore::Open(older);
  // Version 1 is below what this program upgrades, so Open must refuse it, not lay it out anew.
  RunSql(older,
         "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE; PRAGMA user_version = 1;");
  const std::string olderBytes = ReadFile(older);
  const std::string olderMessage = OpenError(older);
  EXPECT_NE(olderMessage.find("schema version 1, older than this program's (6)"), std::string::npos)
      << olderMessage;
  EXPECT_EQ(ReadFile(older), olderBytes);
}

}  // namespace
