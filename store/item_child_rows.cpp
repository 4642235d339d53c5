/*
 * Reads an item's properties and recipients from the per-row tables of older schemas into the same
 * shapes the packed columns give. Property rows become Variants by their stored type, and
 * recipients come back in their stored position order.
 */
#include "store/item_child_rows.h"

#include "engine/core/outlook/property_tags.h"
#include "platform/utf.h"

namespace mirelo::store {
namespace {

using outlook::Variant;

// A value as it was stored; a row of an unknown type reads as empty.
Variant ColumnValue(const Statement& statement, uint16_t type, int column) {
  switch (type) {
    // A long is read as 64 bits and narrowed to 32.
    case outlook::kPtLong: return Variant::Long(static_cast<int32_t>(statement.Int(column)));
    case outlook::kPtBoolean: return Variant::Bool(statement.Int(column) != 0);
    case outlook::kPtSysTime: return Variant::Date(statement.Real(column));
    case outlook::kPtString8:
    // 8-bit and Unicode strings are both held as UTF-8 and read back alike.
    case outlook::kPtUnicode: return Variant::Text(platform::FromUtf8(statement.Text(column)));
    case outlook::kPtBinary: return Variant::Bytes(statement.Blob(column));
    default: return Variant();
  }
}

}  // namespace

std::map<uint16_t, Variant> LoadPropertyRows(Database& db, int64_t item) {
  Statement rows(db, "SELECT prop_id, prop_type, value FROM properties WHERE item_id = ?");
  rows.Bind(1, item);
  std::map<uint16_t, Variant> properties;
  while (rows.Step()) {
    const auto id = static_cast<uint16_t>(rows.Int(0));
    const auto type = static_cast<uint16_t>(rows.Int(1));
    Variant value = ColumnValue(rows, type, 2);
    // Rows of an unknown type give an empty Variant and are dropped; a later row with the same id
    // overwrites an earlier one.
    if (!value.IsEmpty()) properties[id] = std::move(value);
  }
  return properties;
}

std::vector<RecipientRecord> LoadRecipientRows(Database& db, int64_t item) {
  Statement rows(db,
                 "SELECT type, address, name FROM recipients WHERE item_id = ? ORDER BY position");
  rows.Bind(1, item);
  std::vector<RecipientRecord> recipients;
  while (rows.Step())
    recipients.push_back({static_cast<int32_t>(rows.Int(0)), platform::FromUtf8(rows.Text(1)),
                          platform::FromUtf8(rows.Text(2))});
  return recipients;
}

}  // namespace mirelo::store
