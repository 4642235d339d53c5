/*
 * Keeps an in-memory cache of the store's named property table. The constructor fills it whole,
 * and each lookup that reaches the database adds to it. Find answers from the cache first.
 * FindOrCreate builds on Find and allocates a new id only inside a transaction.
 */
#include "store/named_property_map.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/property_tags.h"

namespace mirelo::store {

NamedPropertyMap::NamedPropertyMap(Database& database) : database_(database) {
  Statement all(database_, "SELECT prop_id, property_set, lid FROM named_properties");
  // Rows whose set text does not parse as a GUID stay out of the cache.
  while (all.Step())
    if (const auto set = outlook::Guid::Parse(all.Text(1)))
      ids_[{*set, static_cast<int32_t>(all.Int(2))}] = static_cast<uint16_t>(all.Int(0));
}

uint16_t NamedPropertyMap::Find(const outlook::Guid& set, int32_t lid) const {
  const std::pair<outlook::Guid, int32_t> key = {set, lid};
  if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
  Statement row(database_,
                "SELECT prop_id FROM named_properties WHERE property_set = ? AND lid = ?");
  row.Bind(1, set.ToString()).Bind(2, int64_t{lid});
  // Misses are not cached, so a name that another process registers later is still found.
  if (!row.Step()) return 0;
  const auto id = static_cast<uint16_t>(row.Int(0));
  ids_[key] = id;
  return id;
}

uint16_t NamedPropertyMap::FindOrCreate(const outlook::Guid& set, int32_t lid) {
  if (const uint16_t id = Find(set, lid)) return id;
  Transaction transaction(database_);
  // Another process may have registered it meanwhile: look again inside the lock.
  Statement existing(database_,
                     "SELECT prop_id FROM named_properties WHERE property_set = ? AND lid = ?");
  existing.Bind(1, set.ToString()).Bind(2, int64_t{lid});
  int64_t id = 0;
  if (existing.Step()) {
    id = existing.Int(0);
  } else {
    Statement last(database_, "SELECT coalesce(max(prop_id), 32767) FROM named_properties");
    last.Step();
    // An empty table gives 32767 + 1 = 32768, the first named id 0x8000; after 0x8005 comes
    // 0x8006.
    id = last.Int(0) + 1;
    if (id > outlook::kLastNamedId)
      throw outlook::ComError(outlook::kEFail, u"The store has no named property ids left");
    Statement insert(database_,
                     "INSERT INTO named_properties(prop_id, property_set, lid) VALUES(?, ?, ?)");
    insert.Bind(1, id).Bind(2, set.ToString()).Bind(3, int64_t{lid}).Run();
  }
  transaction.Commit();
  // The cache learns the id only after the commit, so a throw before it leaves the cache
  // untouched.
  ids_[{set, lid}] = static_cast<uint16_t>(id);
  return static_cast<uint16_t>(id);
}

}  // namespace mirelo::store
