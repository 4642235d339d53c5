/*
 * Adapts a CalendarStore to CalendarSession by forwarding each call to the store. The session's
 * only state of its own is the ItemFolders built from the store, which every AddItem passes to
 * CreateItemFromInput.
 */
#include "cli/store_session.h"

#include "store/seed/item_creation.h"

namespace mirelo::cli {
namespace {

class DirectStoreSession : public CalendarSession {
 public:
  explicit DirectStoreSession(std::shared_ptr<store::CalendarStore> store)
      : store_(std::move(store)), folders_(*store_) {}

  std::shared_ptr<outlook::RedemptionFactory> Redemption() const override {
    return store_->Redemption();
  }
  std::shared_ptr<outlook::Folder> DefaultCalendar() const override {
    return store_->DefaultCalendar();
  }
  std::shared_ptr<outlook::Folder> FolderByPath(const std::u16string& path) const override {
    return store_->FolderByPath(path);
  }
  std::vector<std::shared_ptr<outlook::Folder>> StoreRoots() const override {
    // A store has one root: the folder at the empty path.
    return {store_->FolderByPath(u"")};
  }
  std::unique_ptr<store::WriteGroups> GroupWrites(std::chrono::milliseconds span) const override {
    return store_->GroupWrites(span);
  }
  void AddItem(outlook::MapiUtils& mapi, const store::ItemInput& input) override {
    store::CreateItemFromInput(*store_, mapi, input, folders_);
  }

 private:
  std::shared_ptr<store::CalendarStore> store_;
  store::ItemFolders folders_;
};

}  // namespace

std::unique_ptr<CalendarSession> StoreSession(std::shared_ptr<store::CalendarStore> store) {
  return std::make_unique<DirectStoreSession>(std::move(store));
}

}  // namespace mirelo::cli
