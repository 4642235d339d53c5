#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/database.h"
#include "store/named_property_map.h"

namespace mirelo::store {

// What every object of one open store shares. Objects hold it by shared_ptr, so the
// connection lives as long as the last folder or item handed out.
struct StoreContext {
  explicit StoreContext(const std::filesystem::path& file);
  StoreContext(const StoreContext&) = delete;
  StoreContext& operator=(const StoreContext&) = delete;

  std::filesystem::path file;
  Database database;
  std::string uid;  // 16 bytes
  std::u16string name;
  int64_t rootFolderId = 0;
  NamedPropertyMap named;
  uint16_t startId = 0;  // the named Start and End: the items' start_utc, end_utc
  uint16_t endId = 0;
  // False for a store of an older schema that this process cannot upgrade (it cannot
  // write there) and reads as it stands: its changed occurrences have no fields.
  bool occurrenceFields = true;
  // False, likewise, for a store that does not know the days each series spans: a
  // walk then looks at every series.
  bool seriesSpans = true;
  // False, likewise, for a store that keeps properties and recipients in tables of
  // their own rather than in the item's row.
  bool packedItems = true;
  // Counts this process's writes; collections re-read their item list after one.
  uint64_t generation = 0;
};

}  // namespace mirelo::store
