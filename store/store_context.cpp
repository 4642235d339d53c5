#include "store/store_context.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/named_properties.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/schema.h"
#include "store/store_error.h"

namespace mirelo::store {
namespace {

bool FolderIsWritable(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
#ifdef _WIN32
  // Windows lets a process write the shared files of a store wherever it can read it
  // but for read-only media, which the first read reports as any other failure.
  (void)folder;
  return true;
#else
  return access(folder.c_str(), W_OK) == 0;
#endif
}

// Changes of a writer that the store file does not hold yet: a snapshot of the file
// alone would silently lack them.
bool HasUnmergedChanges(const std::filesystem::path& file) {
  auto wal = file;
  wal += "-wal";
  std::error_code error;
  const auto size = std::filesystem::file_size(wal, error);
  return !error && size > 0;
}

Database OpenChecked(const std::filesystem::path& file) {
  CheckDatabaseHeader(file);
  try {
    Database database(file);
    PrepareSchema(database, file);
    return database;
  } catch (const outlook::ComError&) {
    // Readers of a WAL store share two files beside it, which a folder this process
    // cannot write does not let it make. A store that is there is read as it stands.
    std::error_code error;
    if (FolderIsWritable(file) || std::filesystem::file_size(file, error) == 0 || error) throw;
    if (HasUnmergedChanges(file))
      throw StoreError("'" + platform::PathToUtf8(file) +
                       "' cannot be read from here: its folder cannot be written, and it has "
                       "changes that only a process that can write there can merge into it");
  }
  Database database(file, Database::Access::kReadOnlySnapshot);
  PrepareSchema(database, file);
  return database;
}

}  // namespace

StoreContext::StoreContext(const std::filesystem::path& path)
    : file(path), database(OpenChecked(path)), named(database) {
  Statement info(database, "SELECT key, value FROM store_info");
  while (info.Step()) {
    if (info.Text(0) == "uid") uid = info.Blob(1);
    if (info.Text(0) == "name") name = platform::FromUtf8(info.Text(1));
  }
  Statement root(database, "SELECT id FROM folders WHERE parent_id IS NULL ORDER BY id LIMIT 1");
  if (root.Step()) rootFolderId = root.Int(0);
  if (uid.size() != 16 || rootFolderId == 0)
    throw StoreError("'" + platform::PathToUtf8(path) +
                     "' is a damaged calendar store (no store root)");
  Statement version(database, "PRAGMA user_version");
  const int64_t schema = version.Step() ? version.Int(0) : 0;
  occurrenceFields = schema >= kFirstSchemaWithOccurrenceFields;
  seriesSpans = schema >= kFirstSchemaWithSeriesSpans;
  packedItems = schema >= kFirstSchemaWithPackedItems;
  startId = named.Find(outlook::kPsetidAppointment, outlook::kLidAppointmentStart);
  endId = named.Find(outlook::kPsetidAppointment, outlook::kLidAppointmentEnd);
}

}  // namespace mirelo::store
