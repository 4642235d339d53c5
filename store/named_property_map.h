#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/outlook/guid.h"
#include "store/database.h"

namespace mirelo::store {

// The store's mapping of named properties, (property set, numeric id), to property
// ids from 0x8000 up. An id, once given, never changes for that store.
class NamedPropertyMap {
 public:
  explicit NamedPropertyMap(Database& database);
  // 0 when the name is not known. A name another process registered since this one
  // opened the store is found as well.
  uint16_t Find(const outlook::Guid& set, int32_t lid) const;
  // Registers the name in a transaction of its own when it is new (a savepoint of
  // a batch that is open).
  uint16_t FindOrCreate(const outlook::Guid& set, int32_t lid);
  // After a rolled-back batch: what was learned during it may be gone.
  void Forget() { ids_.clear(); }

 private:
  Database& database_;
  // By the GUID itself: its text is made only to talk to the database.
  mutable std::map<std::pair<outlook::Guid, int32_t>, uint16_t> ids_;
};

}  // namespace mirelo::store
