#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/redemption_factory.h"

namespace mirelo::store {

struct StoreContext;
class Transaction;

// Every write made through the store's objects while a batch is open belongs to one
// transaction: kept by Commit, undone when the batch goes away without it. A series
// and its exceptions are saved whole or not at all, even when the program is killed
// between them.
class WriteBatch {
 public:
  explicit WriteBatch(std::shared_ptr<StoreContext> context);
  ~WriteBatch();
  WriteBatch(WriteBatch&&) noexcept;
  WriteBatch& operator=(WriteBatch&&) = delete;
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  void Commit();

 private:
  std::shared_ptr<StoreContext> context_;
  std::unique_ptr<Transaction> transaction_;
};

// A run of many writes (an import) grouped into transactions of about `span` each:
// a transaction per item costs more than the item. Each write is still whole or
// absent, and a write that succeeded is kept: its group commits when the span is
// over, at Finish, or when this object goes away.
class WriteGroups {
 public:
  WriteGroups(std::shared_ptr<StoreContext> context, std::chrono::milliseconds span);
  ~WriteGroups();
  WriteGroups(const WriteGroups&) = delete;
  WriteGroups& operator=(const WriteGroups&) = delete;

  // Commits the last group; throws ComError when the store could not keep writes it
  // had accepted.
  void Finish();

 private:
  std::shared_ptr<StoreContext> context_;
};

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
  // As FolderByPath, creating the missing folders below the root with `type`. A path
  // to be made has at most kMaxFolderDepth names below the store and
  // kMaxFolderPathLength characters; a longer one throws ComError.
  static constexpr size_t kMaxFolderDepth = 64;
  static constexpr size_t kMaxFolderPathLength = 1024;
  std::shared_ptr<outlook::Folder> EnsureFolder(const std::u16string& path,
                                                outlook::ItemType type) const;

  // Opens a batch of writes (see WriteBatch).
  WriteBatch BeginWrites() const;
  // Groups the writes that follow (see WriteGroups).
  std::unique_ptr<WriteGroups> GroupWrites(std::chrono::milliseconds span) const;

  explicit CalendarStore(std::shared_ptr<StoreContext> context);

 private:
  std::shared_ptr<StoreContext> context_;
};

}  // namespace mirelo::store
