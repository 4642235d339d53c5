#include "store/schema.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/named_properties.h"
#include "platform/path_text.h"
#include "store/item_child_rows.h"
#include "store/packed_properties.h"
#include "store/packed_recipients.h"
#include "store/store_error.h"

namespace mirelo::store {
namespace {

using outlook::ItemType;

// Version 6 (version 1 lacked the recurrence columns; version 2 indexed only the
// start, so that every look-up read whole items, and a look-up of a subject's
// series read every item; version 3 kept only the times of a changed occurrence;
// version 4 had no spans of series, so that a walk over one month read every series;
// version 5 kept properties and recipients as rows of their own tables, a dozen
// rows to write for every item). An item's properties and recipients are read and
// written with it, never searched: they live in its row, packed (packed_*.h).
// Times of items are UTC OLE dates
// (start_utc, end_utc): Outlook keeps UTC and shows system-local time, so the object model's
// Start/End are derived and the named Start/End are these very columns. Texts are UTF-8.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE store_info(key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID;
CREATE TABLE folders(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent_id INTEGER REFERENCES folders(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  item_type INTEGER NOT NULL,
  default_for INTEGER UNIQUE,
  UNIQUE(parent_id, name));
CREATE TABLE items(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  item_type INTEGER NOT NULL,
  subject TEXT NOT NULL DEFAULT '',
  body TEXT NOT NULL DEFAULT '',
  location TEXT NOT NULL DEFAULT '',
  resources TEXT NOT NULL DEFAULT '',
  categories TEXT NOT NULL DEFAULT '',
  start_utc REAL,
  end_utc REAL,
  all_day INTEGER NOT NULL DEFAULT 0,
  reminder_set INTEGER NOT NULL DEFAULT 0,
  reminder_minutes INTEGER NOT NULL DEFAULT 0,
  sensitivity INTEGER NOT NULL DEFAULT 0,
  importance INTEGER NOT NULL DEFAULT 1,
  busy_status INTEGER NOT NULL DEFAULT 2,
  meeting_status INTEGER NOT NULL DEFAULT 0,
  properties BLOB NOT NULL DEFAULT x'',
  recipients BLOB NOT NULL DEFAULT x'');
-- Both cover what restrictions compare, so that a look-up reads no item; the
-- second finds the items of a subject (mirelo_fold, see subject_fold.h) without
-- reading all.
CREATE INDEX items_by_start ON items(folder_id, start_utc, end_utc, subject);
CREATE INDEX items_by_subject ON items(folder_id, mirelo_fold(subject), start_utc, end_utc, subject);
CREATE TABLE attachments(
  item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  file_name TEXT NOT NULL,
  content BLOB NOT NULL,
  PRIMARY KEY(item_id, position));
CREATE TABLE named_properties(
  prop_id INTEGER PRIMARY KEY,
  property_set TEXT NOT NULL,
  lid INTEGER NOT NULL,
  UNIQUE(property_set, lid));
-- A series: one row per recurring master. Its days and times are wall-clock times
-- of the item's own zone (its zone property, else the system zone): day numbers and
-- linear seconds since 1899-12-30 00:00, so that its occurrences keep their
-- wall-clock time. The occurrences' time of day and length are the master's.
CREATE TABLE recurrence(
  item_id INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,
  recurrence_type INTEGER NOT NULL,
  interval INTEGER NOT NULL,
  day_of_week_mask INTEGER NOT NULL,
  day_of_month INTEGER NOT NULL,
  instance INTEGER NOT NULL,
  month_of_year INTEGER NOT NULL,
  start_day INTEGER NOT NULL,
  end_day INTEGER NOT NULL,
  occurrences INTEGER NOT NULL,
  no_end INTEGER NOT NULL,
  -- The days an occurrence can start on (series_span.h); no last day: no end.
  first_day INTEGER,
  last_day INTEGER);
CREATE INDEX series_by_span ON recurrence(last_day, first_day);
-- Deleted, moved and changed occurrences, keyed by the occurrence's scheduled start.
-- A NULL field is the series' own, so that changing the series reaches it.
CREATE TABLE recurrence_exceptions(
  item_id INTEGER NOT NULL REFERENCES recurrence(item_id) ON DELETE CASCADE,
  original_start INTEGER NOT NULL,
  deleted INTEGER NOT NULL,
  start INTEGER NOT NULL,
  end INTEGER NOT NULL,
  subject TEXT,
  location TEXT,
  body TEXT,
  reminder_set INTEGER,
  reminder_minutes INTEGER,
  busy_status INTEGER,
  PRIMARY KEY(item_id, original_start)) WITHOUT ROWID;
-- The series whose changed occurrences have a subject of their own.
CREATE INDEX exceptions_by_subject ON recurrence_exceptions(mirelo_fold(subject))
  WHERE subject IS NOT NULL;
)sql";

struct DefaultFolder {
  const char* name;
  ItemType type;
  int defaultFor;  // OlDefaultFolders, or 0
};

constexpr DefaultFolder kDefaultFolders[] = {
    {"Calendar", ItemType::Appointment, outlook::kFolderCalendar},
    {"Contacts", ItemType::Contact, 10},
    {"Deleted Items", ItemType::Mail, 3},
    {"Inbox", ItemType::Mail, outlook::kFolderInbox},
    {"Notes", ItemType::Note, 12},
    {"Tasks", ItemType::Task, 13},
};

struct NamedProperty {
  const outlook::Guid& set;
  int32_t lid;
};

// Registered when the store is made, so that reading them never needs a write and
// their tags are the same in every store.
const NamedProperty kEngineNamedProperties[] = {
    {outlook::kPsetidAppointment, outlook::kLidAppointmentStart},
    {outlook::kPsetidAppointment, outlook::kLidAppointmentEnd},
    {outlook::kPsetidAppointment, outlook::kLidLabel},
    {outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct},
    {outlook::kPsetidAppointment, outlook::kLidTimeZoneDescription},
    {outlook::kPsetidAppointment, outlook::kLidPatternStartDate},
    {outlook::kPsetidAppointment, outlook::kLidPatternEndDate},
    {outlook::kPsetidCommon, outlook::kLidReminderTime},
    {outlook::kPsetidCommon, outlook::kLidCommonStart},
    {outlook::kPsetidCommon, outlook::kLidCommonEnd},
    {outlook::kPsetidCommon, outlook::kLidReminderNextTime},
    {outlook::kPsetidMeeting, outlook::kLidGlobalObjectId},
    {outlook::kPsetidMeeting, outlook::kLidCleanGlobalObjectId},
};

std::string NewStoreUid() {
  std::random_device random;
  std::string uid(16, '\0');
  for (auto& byte : uid) byte = static_cast<char>(random() & 0xFF);
  return uid;
}

int64_t PragmaValue(Database& database, const char* sql) {
  Statement statement(database, sql);
  return statement.Step() ? statement.Int(0) : 0;
}

std::string PragmaText(Database& database, const char* sql) {
  Statement statement(database, sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

bool IsNewDatabase(Database& database) {
  if (PragmaValue(database, "PRAGMA application_id") != 0 ||
      PragmaValue(database, "PRAGMA user_version") != 0)
    return false;
  Statement statement(database, "SELECT count(*) FROM sqlite_schema");
  statement.Step();
  return statement.Int(0) == 0;
}

void CreateSchema(Database& database) {
  database.Execute(kCreateSchema);
  Statement info(database, "INSERT INTO store_info(key, value) VALUES(?, ?)");
  info.Bind(1, std::string_view("uid")).BindBlob(2, NewStoreUid()).Run();
  info.Reset();
  info.Bind(1, std::string_view("name")).Bind(2, std::string_view("Personal Folders")).Run();

  Statement root(database, "INSERT INTO folders(parent_id, name, item_type) VALUES(NULL, ?, ?)");
  root.Bind(1, std::string_view("Personal Folders"))
      .Bind(2, static_cast<int64_t>(ItemType::Mail))
      .Run();
  const int64_t rootId = database.LastInsertId();
  Statement folder(
      database, "INSERT INTO folders(parent_id, name, item_type, default_for) VALUES(?, ?, ?, ?)");
  for (const auto& f : kDefaultFolders) {
    folder.Reset();
    folder.Bind(1, rootId)
        .Bind(2, std::string_view(f.name))
        .Bind(3, static_cast<int64_t>(f.type))
        .Bind(4, static_cast<int64_t>(f.defaultFor))
        .Run();
  }
  Statement named(database,
                  "INSERT INTO named_properties(prop_id, property_set, lid) VALUES(?, ?, ?)");
  int64_t id = 0x8000;
  for (const auto& property : kEngineNamedProperties) {
    named.Reset();
    named.Bind(1, id++).Bind(2, property.set.ToString()).Bind(3, int64_t{property.lid}).Run();
  }
  database.Execute("PRAGMA application_id = 1297239119");  // kApplicationId
  database.Execute("PRAGMA user_version = 6");             // kSchemaVersion
}

// Moves every item's property and recipient rows into its own row.
void PackItemChildren(Database& database) {
  Statement items(database,
                  "SELECT id FROM items WHERE id IN (SELECT item_id FROM properties) OR "
                  "id IN (SELECT item_id FROM recipients)");
  Statement update(database, "UPDATE items SET properties = ?, recipients = ? WHERE id = ?");
  while (items.Step()) {
    const int64_t item = items.Int(0);
    update.Reset();
    update.BindBlob(1, PackProperties(LoadPropertyRows(database, item)))
        .BindBlob(2, PackRecipients(LoadRecipientRows(database, item)))
        .Bind(3, item)
        .Run();
  }
}

// The steps from each older version that can be carried over to the next one, in
// order; each ends by setting the version it reaches. What SQL alone cannot do
// (`carry`) runs after `sql`, and `finish` after that.
struct Migration {
  int from;
  const char* sql;
  void (*carry)(Database&) = nullptr;
  const char* finish = nullptr;
};
constexpr Migration kMigrations[] = {
    {2, R"sql(
DROP INDEX items_by_start;
CREATE INDEX items_by_start ON items(folder_id, start_utc, end_utc, subject);
CREATE INDEX items_by_subject ON items(folder_id, mirelo_fold(subject), start_utc, end_utc, subject);
PRAGMA user_version = 3;
)sql"},
    // The columns are added in the order CREATE TABLE names them, so that an upgraded
    // store and a new one are alike.
    {3, R"sql(
ALTER TABLE recurrence_exceptions ADD COLUMN subject TEXT;
ALTER TABLE recurrence_exceptions ADD COLUMN location TEXT;
ALTER TABLE recurrence_exceptions ADD COLUMN body TEXT;
ALTER TABLE recurrence_exceptions ADD COLUMN reminder_set INTEGER;
ALTER TABLE recurrence_exceptions ADD COLUMN reminder_minutes INTEGER;
ALTER TABLE recurrence_exceptions ADD COLUMN busy_status INTEGER;
CREATE INDEX exceptions_by_subject ON recurrence_exceptions(mirelo_fold(subject))
  WHERE subject IS NOT NULL;
PRAGMA user_version = 4;
)sql"},
    // The spans as SpanOf computes them: the day of a moved occurrence's start is
    // rounded down, also before 1899-12-30, where its seconds are negative.
    {4, R"sql(
ALTER TABLE recurrence ADD COLUMN first_day INTEGER;
ALTER TABLE recurrence ADD COLUMN last_day INTEGER;
UPDATE recurrence SET
  first_day = min(start_day, coalesce(
    (SELECT min((start - (start % 86400 + 86400) % 86400) / 86400) FROM recurrence_exceptions
     WHERE item_id = recurrence.item_id AND NOT deleted), start_day)) - 3,
  last_day = CASE WHEN no_end THEN NULL ELSE max(end_day, coalesce(
    (SELECT max((start - (start % 86400 + 86400) % 86400) / 86400) FROM recurrence_exceptions
     WHERE item_id = recurrence.item_id AND NOT deleted), end_day)) + 3 END;
CREATE INDEX series_by_span ON recurrence(last_day, first_day);
PRAGMA user_version = 5;
)sql"},
    {5,
     R"sql(
ALTER TABLE items ADD COLUMN properties BLOB NOT NULL DEFAULT x'';
ALTER TABLE items ADD COLUMN recipients BLOB NOT NULL DEFAULT x'';
)sql",
     PackItemChildren, R"sql(
DROP TABLE properties;
DROP TABLE recipients;
PRAGMA user_version = 6;
)sql"},
};

// Brings a store of `version` up to date in one transaction: on any failure it
// stays as it was.
void Migrate(Database& database, int64_t version) {
  Transaction transaction(database);
  // Another process may have migrated it while this one waited for the lock.
  version = PragmaValue(database, "PRAGMA user_version");
  for (const auto& step : kMigrations)
    if (step.from == version) {
      database.Execute(step.sql);
      if (step.carry) step.carry(database);
      if (step.finish) database.Execute(step.finish);
      version = PragmaValue(database, "PRAGMA user_version");
    }
  transaction.Commit();
}

bool CanMigrate(int64_t version) {
  return std::any_of(std::begin(kMigrations), std::end(kMigrations),
                     [version](const Migration& step) { return step.from == version; });
}

}  // namespace

void CheckDatabaseHeader(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size == 0) return;  // missing or empty: a new store
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw StoreError("'" + platform::PathToUtf8(file) + "' cannot be read");
  std::array<char, 16> header = {};
  in.read(header.data(), header.size());
  static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero
  if (!in || !std::equal(header.begin(), header.end(), kMagic))
    throw StoreError("'" + platform::PathToUtf8(file) + "' is not a Mirelo calendar store");
}

void PrepareSchema(Database& database, const std::filesystem::path& file) {
  static_assert(kApplicationId == 1297239119 && kSchemaVersion == 6,
                "keep the PRAGMA texts in CreateSchema in step");
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string&&.
  std::string name = "'";
  name += platform::PathToUtf8(file);
  name += "'";
  // Only a new store takes the write lock: a reader of a store that another process
  // is writing reads the last committed state, as WAL allows, and does not wait.
  if (IsNewDatabase(database)) {
    Transaction transaction(database);
    // Another process may have made the store while this one waited for the lock.
    if (IsNewDatabase(database)) CreateSchema(database);
    transaction.Commit();
  }
  {
    const int64_t application = PragmaValue(database, "PRAGMA application_id");
    int64_t version = PragmaValue(database, "PRAGMA user_version");
    // A store this process cannot write is read as it is: every version since 2 reads
    // the same, but for the fields of changed occurrences that came with 4, the
    // spans of series that came with 5 and the packed items of 6.
    if (version < kSchemaVersion && CanMigrate(version) && !database.IsReadOnly()) {
      Migrate(database, version);
      version = PragmaValue(database, "PRAGMA user_version");
    }
    if (application != kApplicationId) {
      throw StoreError(name + " is not a Mirelo calendar store");
    } else if (version > kSchemaVersion) {
      throw StoreError(name + " is a calendar store of schema version " + std::to_string(version) +
                       ", newer than this program's (" + std::to_string(kSchemaVersion) +
                       "); use a newer Mirelo");
    } else if (version < 1) {
      throw StoreError(name + " is a damaged calendar store (schema version " +
                       std::to_string(version) + ")");
    } else if (version < kSchemaVersion && !CanMigrate(version)) {
      // Only development builds ever wrote version 1; its series cannot be carried
      // over, and a silent reset would lose the items.
      throw StoreError(
          name + " is a calendar store of schema version " + std::to_string(version) +
          ", older than this program's (" + std::to_string(kSchemaVersion) +
          "); list its items with the program that made it and add them to a new store");
    }
  }
  // WAL: readers never block the writer, and a writer killed mid-transaction leaves
  // its uncommitted frames behind, which the next opener ignores. Every store is in
  // WAL already but a new one; asking again would need the file's lock.
  if (!database.IsReadOnly() && PragmaText(database, "PRAGMA journal_mode") != "wal")
    database.Execute("PRAGMA journal_mode = WAL");
  database.Execute("PRAGMA synchronous = NORMAL");
  database.Execute("PRAGMA foreign_keys = ON");
  database.Execute("PRAGMA cache_size = -16384");
  // Each item's write is a savepoint inside the import's group; the pages it must be
  // able to roll back went to a temporary file once they passed 64 KiB, a hundred
  // thousand writes for a few thousand items.
  database.Execute("PRAGMA temp_store = MEMORY");
}

}  // namespace mirelo::store
