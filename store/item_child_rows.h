#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/outlook/variant.h"
#include "store/database.h"
#include "store/item_record.h"

namespace mirelo::store {

// Stores before schema 6 kept an item's properties and recipients as rows of their
// own tables. A store of such a version that this process cannot upgrade is read
// from them, and the upgrade reads them once to pack them into the item.
std::map<uint16_t, outlook::Variant> LoadPropertyRows(Database& db, int64_t item);
std::vector<RecipientRecord> LoadRecipientRows(Database& db, int64_t item);

}  // namespace mirelo::store
