#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/redemption_factory.h"

namespace mirelo::store {

struct StoreContext;

// The calendar store: a file that stands in for Outlook's data. Opening creates a
// new store with its default folders when the file is missing or empty; a file
// that is not a store, or of a newer schema, throws StoreError and stays untouched.
class CalendarStore {
 public:
  static std::shared_ptr<CalendarStore> Open(const std::filesystem::path& file);

  std::shared_ptr<outlook::Application> Application() const;
  std::shared_ptr<outlook::RedemptionFactory> Redemption() const;

  std::shared_ptr<outlook::Folder> DefaultCalendar() const;
  // A folder by its path, "\\\\Personal Folders\\Calendar\\Sub" (the store's name may
  // be left out: "Calendar\\Sub"); null when there is none.
  std::shared_ptr<outlook::Folder> FolderByPath(const std::u16string& path) const;
  // As FolderByPath, creating the missing folders below the root with `type`.
  std::shared_ptr<outlook::Folder> EnsureFolder(const std::u16string& path,
                                                outlook::ItemType type) const;

  explicit CalendarStore(std::shared_ptr<StoreContext> context);

 private:
  std::shared_ptr<StoreContext> context_;
};

}  // namespace mirelo::store
