#include "store/calendar_store.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/outlook/com_error.h"
#include "engine/core/text_case.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/folder_repository.h"
#include "store/store_application.h"
#include "store/store_context.h"
#include "store/store_error.h"
#include "store/store_folder.h"
#include "store/store_redemption_factory.h"

namespace mirelo::store {
namespace {

// The names along a path, without the store's own name. Empty segments (doubled
// or trailing backslashes) are passed over. A path that starts with a backslash
// names the store first, whether written \\Personal Folders as Outlook does or
// with one backslash as people type it; the store's name is matched as folder names
// are, without regard to case.
std::vector<std::u16string> PathNames(const StoreContext& context, const std::u16string& path) {
  std::vector<std::u16string> names;
  size_t begin = 0;
  while (begin <= path.size()) {
    size_t end = path.find(u'\\', begin);
    if (end == std::u16string::npos) end = path.size();
    if (end > begin) names.push_back(path.substr(begin, end - begin));
    begin = end + 1;
  }
  const bool rooted = !path.empty() && path.front() == u'\\';
  if (rooted) {
    if (names.empty() || AsciiLowerCase(names.front()) != AsciiLowerCase(context.name))
      throw outlook::ComError(outlook::kMapiNotFound, u"No store is named in " + path);
    names.erase(names.begin());
  }
  return names;
}

}  // namespace

WriteBatch::WriteBatch(std::shared_ptr<StoreContext> context)
    : context_(std::move(context)),
      transaction_(std::make_unique<Transaction>(context_->database)) {}

WriteBatch::~WriteBatch() {
  if (!transaction_) return;
  transaction_.reset();
  // What the batch wrote is gone: collections and names that read it must read again.
  ++context_->generation;
  context_->named.Forget();
}
WriteBatch::WriteBatch(WriteBatch&&) noexcept = default;

void WriteBatch::Commit() {
  if (!transaction_) return;
  transaction_->Commit();
  transaction_.reset();
}

WriteBatch CalendarStore::BeginWrites() const { return WriteBatch(context_); }

WriteGroups::WriteGroups(std::shared_ptr<StoreContext> context, std::chrono::milliseconds span)
    : context_(std::move(context)) {
  context_->database.BeginGroups(span);
}

WriteGroups::~WriteGroups() {
  try {
    context_->database.EndGroups();
  } catch (const outlook::ComError&) {
    // Reported by Finish to the caller that asks; here there is no one to tell.
  }
}

void WriteGroups::Finish() { context_->database.EndGroups(); }

std::unique_ptr<WriteGroups> CalendarStore::GroupWrites(std::chrono::milliseconds span) const {
  return std::make_unique<WriteGroups>(context_, span);
}

CalendarStore::CalendarStore(std::shared_ptr<StoreContext> context)
    : context_(std::move(context)) {}

std::shared_ptr<CalendarStore> CalendarStore::Open(const std::filesystem::path& file) {
  try {
    return std::make_shared<CalendarStore>(std::make_shared<StoreContext>(file));
  } catch (const outlook::ComError& error) {
    // Before the store is open every failure is the file's (see database.h).
    throw StoreError("'" + platform::PathToUtf8(file) + "' cannot be opened as a calendar store: " +
                     platform::ToUtf8(error.Description()));
  }
}

std::shared_ptr<outlook::Application> CalendarStore::Application() const {
  return std::make_shared<StoreApplication>(context_);
}

std::shared_ptr<outlook::RedemptionFactory> CalendarStore::Redemption() const {
  return std::make_shared<StoreRedemptionFactory>();
}

std::shared_ptr<outlook::Folder> CalendarStore::DefaultCalendar() const {
  const auto id = DefaultFolderId(*context_, outlook::kFolderCalendar);
  if (!id) throw outlook::ComError(outlook::kMapiNotFound, u"The store has no calendar folder");
  return std::make_shared<StoreFolder>(context_, *id);
}

std::shared_ptr<outlook::Folder> CalendarStore::FolderByPath(const std::u16string& path) const {
  int64_t id = context_->rootFolderId;
  for (const auto& name : PathNames(*context_, path)) {
    const auto children = ChildFolders(*context_, id);
    const auto match = std::find_if(children.begin(), children.end(), [&](const FolderRecord& f) {
      return AsciiLowerCase(f.name) == AsciiLowerCase(name);
    });
    if (match == children.end()) return nullptr;
    id = match->id;
  }
  return std::make_shared<StoreFolder>(context_, id);
}

std::shared_ptr<outlook::Folder> CalendarStore::EnsureFolder(const std::u16string& path,
                                                             outlook::ItemType type) const {
  if (auto existing = FolderByPath(path)) return existing;
  // Every read of a folder's path walks it: a path without bounds would make each
  // of them slow, and no calendar needs one.
  const auto names = PathNames(*context_, path);
  if (names.size() > kMaxFolderDepth)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"A folder path may have at most " +
                                platform::FromUtf8(std::to_string(kMaxFolderDepth)) + u" levels: " +
                                path.substr(0, 200));
  if (path.size() > kMaxFolderPathLength)
    throw outlook::ComError(outlook::kEInvalidArg,
                            u"A folder path may be at most " +
                                platform::FromUtf8(std::to_string(kMaxFolderPathLength)) +
                                u" characters long: " + path.substr(0, 200));
  // Another process may make the same folder between a look-up and an insert; under
  // the write lock the look-up and the insert are one step, and a folder just made
  // elsewhere is found and used.
  Transaction transaction(context_->database);
  int64_t id = context_->rootFolderId;
  for (const auto& name : names) {
    const auto children = ChildFolders(*context_, id);
    const auto match = std::find_if(children.begin(), children.end(), [&](const FolderRecord& f) {
      return AsciiLowerCase(f.name) == AsciiLowerCase(name);
    });
    id = match != children.end() ? match->id : AddFolder(*context_, id, name, type);
  }
  transaction.Commit();
  return std::make_shared<StoreFolder>(context_, id);
}

}  // namespace mirelo::store
