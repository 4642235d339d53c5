#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirelo::store {

// Entry ids are upper-case hexadecimal: four flag bytes (the last one 1 for a
// folder, 0 for an item), the store's 16-byte uid and the 8-byte row number. Rows
// are never renumbered, so an id is unique within and across stores.
std::u16string ItemEntryId(const std::string& storeUid, int64_t row);
std::u16string FolderEntryId(const std::string& storeUid, int64_t row);
std::optional<int64_t> FolderRowFromEntryId(const std::string& storeUid,
                                            const std::u16string& entryId);

}  // namespace mirelo::store
