/*
 * Rewrites a store's items table into the schema 5 layout, where properties and recipients are
 * rows of their own tables. It creates the two tables and walks every item. For each item it
 * unpacks the packed property and recipient blobs and inserts one row per entry. It then drops the
 * packed columns and sets user_version to 5. BindValue turns each variant kind into a property
 * type tag plus a stored value for the property insert.
 */
#include "tests/store/schema5_layout.h"

#include "engine/core/outlook/property_tags.h"
#include "platform/utf.h"
#include "store/packed_properties.h"
#include "store/packed_recipients.h"

namespace mirelo::test {
namespace {

using outlook::Variant;

// Binds parameters 3 (prop_type) and 4 (value); the caller binds 1 and 2. An Empty value binds
// neither of them.
void BindValue(store::Statement& row, const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Long:
      row.Bind(3, int64_t{outlook::kPtLong}).Bind(4, int64_t{value.AsLong()});
      break;
    case Variant::Kind::Bool:
      row.Bind(3, int64_t{outlook::kPtBoolean}).Bind(4, int64_t{value.AsBool()});
      break;
    case Variant::Kind::Date:
      row.Bind(3, int64_t{outlook::kPtSysTime}).Bind(4, value.AsDate());
      break;
    case Variant::Kind::Text:
      row.Bind(3, int64_t{outlook::kPtUnicode}).Bind(4, platform::ToUtf8(value.AsText()));
      break;
    case Variant::Kind::Bytes:
      row.Bind(3, int64_t{outlook::kPtBinary}).BindBlob(4, value.AsBytes());
      break;
    case Variant::Kind::Empty: break;
  }
}

}  // namespace

void LayOutAsSchema5(store::Database& database) {
  database.Execute(R"sql(
CREATE TABLE properties(
  item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,
  prop_id INTEGER NOT NULL,
  prop_type INTEGER NOT NULL,
  value,
  PRIMARY KEY(item_id, prop_id)) WITHOUT ROWID;
CREATE TABLE recipients(
  item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  type INTEGER NOT NULL,
  address TEXT NOT NULL,
  name TEXT NOT NULL,
  PRIMARY KEY(item_id, position)) WITHOUT ROWID;
)sql");
  store::Statement items(database, "SELECT id, properties, recipients FROM items");
  store::Statement property(
      database, "INSERT INTO properties(item_id, prop_id, prop_type, value) VALUES(?,?,?,?)");
  store::Statement recipient(
      database, "INSERT INTO recipients(item_id, position, type, address, name) VALUES(?,?,?,?,?)");
  // The items select is stepped while rows go into the other two tables, so each insert statement
  // is Reset before it is rebound for the next row.
  while (items.Step()) {
    const int64_t item = items.Int(0);
    for (const auto& [id, value] : store::UnpackProperties(items.Blob(1))) {
      property.Reset();
      property.Bind(1, item).Bind(2, int64_t{id});
      BindValue(property, value);
      property.Run();
    }
    // The pre-increment numbers recipients 1, 2, 3… in unpack order. Each row of an item therefore
    // gets its own (item_id, position) key.
    int64_t position = 0;
    for (const auto& one : store::UnpackRecipients(items.Blob(2))) {
      recipient.Reset();
      recipient.Bind(1, item)
          .Bind(2, ++position)
          .Bind(3, int64_t{one.type})
          .Bind(4, platform::ToUtf8(one.address))
          .Bind(5, platform::ToUtf8(one.name))
          .Run();
    }
  }
  // The packed columns are dropped only after the loop has copied every item's blobs out of them.
  database.Execute(
      "ALTER TABLE items DROP COLUMN properties; ALTER TABLE items DROP COLUMN recipients; "
      "PRAGMA user_version = 5;");
}

}  // namespace mirelo::test
