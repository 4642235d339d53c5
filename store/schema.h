#pragma once

#include <filesystem>

#include "store/database.h"

namespace mirelo::store {

// The schema this program writes. A store of a newer version is refused, an older
// one is brought up to date inside one transaction.
inline constexpr int kSchemaVersion = 6;
// The first schema whose exceptions keep a changed occurrence's own fields.
inline constexpr int kFirstSchemaWithOccurrenceFields = 4;
// The first schema that knows the days each series spans.
inline constexpr int kFirstSchemaWithSeriesSpans = 5;
// The first schema that keeps an item's properties and recipients in its own row.
inline constexpr int kFirstSchemaWithPackedItems = 6;
// PRAGMA application_id of every store: "MRLO".
inline constexpr int kApplicationId = 0x4D524C4F;

// Checks that `file` is a store this program can use, creating the schema with its
// default folders in an empty database. Throws StoreError otherwise, or ComError
// when SQLite fails (which CalendarStore::Open reports as StoreError), changing
// nothing. Leaves the connection in WAL mode with foreign keys on.
void PrepareSchema(Database& database, const std::filesystem::path& file);

// Refuses, before SQLite touches it, a file that exists and is not a database.
void CheckDatabaseHeader(const std::filesystem::path& file);

}  // namespace mirelo::store
