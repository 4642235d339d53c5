/*
 * Reads and adds rows of the folders table, turning each into a FolderRecord with UTF-16 names.
 * Lookups by id report a missing row as MAPI not-found, and AddFolder checks for a duplicate and
 * inserts inside one transaction, then bumps the context's generation.
 */
#include "store/folder_repository.h"

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"

namespace mirelo::store {
namespace {

// A NULL parent_id reads as 0, the root's parent; the column order must match the SELECTs below.
FolderRecord Read(const Statement& row) {
  return {row.Int(0), row.IsNull(1) ? 0 : row.Int(1), platform::FromUtf8(row.Text(2)),
          static_cast<outlook::ItemType>(row.Int(3))};
}

}  // namespace

FolderRecord LoadFolder(StoreContext& context, int64_t id) {
  Statement row(context.database,
                "SELECT id, parent_id, name, item_type FROM folders WHERE id = ?");
  row.Bind(1, id);
  if (!row.Step())
    throw outlook::ComError(outlook::kMapiNotFound, u"The folder has been moved or deleted.");
  return Read(row);
}

std::vector<FolderRecord> ChildFolders(StoreContext& context, int64_t parentId) {
  // Ordering by id after name keeps the order stable when rows share a name.
  Statement rows(context.database,
                 "SELECT id, parent_id, name, item_type FROM folders WHERE parent_id = ? "
                 "ORDER BY name, id");
  rows.Bind(1, parentId);
  std::vector<FolderRecord> folders;
  while (rows.Step()) folders.push_back(Read(rows));
  return folders;
}

// `which` is matched against default_for; with no match the caller gets nullopt, and if several
// rows match the first one stepped is returned.
std::optional<int64_t> DefaultFolderId(StoreContext& context, int32_t which) {
  Statement row(context.database, "SELECT id FROM folders WHERE default_for = ?");
  row.Bind(1, int64_t{which});
  if (!row.Step()) return std::nullopt;
  return row.Int(0);
}

// The recursive query starts at the folder and follows parent_id upward; sorting by depth
// descending puts the root's name first, so a folder two levels below the root yields the root's
// name, then its child's, then its own.
std::vector<std::u16string> FolderPathNames(StoreContext& context, int64_t id) {
  // The depth bound stops a damaged file whose parents form a ring.
  Statement rows(context.database,
                 "WITH RECURSIVE up(id, parent_id, name, depth) AS ("
                 "SELECT id, parent_id, name, 0 FROM folders WHERE id = ? UNION ALL "
                 "SELECT folders.id, folders.parent_id, folders.name, up.depth + 1 FROM folders "
                 "JOIN up ON folders.id = up.parent_id WHERE up.depth < 100000) "
                 "SELECT name FROM up ORDER BY depth DESC");
  rows.Bind(1, id);
  std::vector<std::u16string> names;
  while (rows.Step()) names.push_back(platform::FromUtf8(rows.Text(0)));
  // No rows means the starting id itself is not in the table.
  if (names.empty())
    throw outlook::ComError(outlook::kMapiNotFound, u"The folder has been moved or deleted.");
  return names;
}

int64_t AddFolder(StoreContext& context, int64_t parentId, const std::u16string& name,
                  outlook::ItemType type) {
  if (name.empty() || name.find(u'\\') != std::u16string::npos)
    throw outlook::ComError(outlook::kEInvalidArg, u"A folder name must not be empty or hold '\\'");
  Transaction transaction(context.database);
  // The duplicate check runs inside the same transaction as the insert and throws before anything
  // is written.
  Statement exists(context.database, "SELECT 1 FROM folders WHERE parent_id = ? AND name = ?");
  exists.Bind(1, parentId).Bind(2, platform::ToUtf8(name));
  if (exists.Step())
    throw outlook::ComError(outlook::kEFail, u"A folder named '" + name + u"' exists already");
  Statement insert(context.database,
                   "INSERT INTO folders(parent_id, name, item_type) VALUES(?, ?, ?)");
  insert.Bind(1, parentId)
      .Bind(2, platform::ToUtf8(name))
      .Bind(3, static_cast<int64_t>(type))
      .Run();
  // The new id is read before Commit, while the insert is still the connection's last one.
  const int64_t id = context.database.LastInsertId();
  transaction.Commit();
  ++context.generation;
  return id;
}

}  // namespace mirelo::store
