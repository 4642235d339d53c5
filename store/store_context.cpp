#include "store/store_context.h"

#include "engine/core/outlook/named_properties.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/schema.h"
#include "store/store_error.h"

namespace mirelo::store {
namespace {

Database OpenChecked(const std::filesystem::path& file) {
  CheckDatabaseHeader(file);
  Database database(file);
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
  startId = named.Find(outlook::kPsetidAppointment, outlook::kLidAppointmentStart);
  endId = named.Find(outlook::kPsetidAppointment, outlook::kLidAppointmentEnd);
}

}  // namespace mirelo::store
