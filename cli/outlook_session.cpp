/*
 * Adapts an object-model Application to CalendarSession. Folders come from its namespace, found by
 * path or listed from the store roots, and each added item is created and saved on its own. The
 * namespace is fetched once, in the constructor, and used by every later call.
 */
#include "cli/outlook_session.h"

#include "cli/folder_path.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/name_space.h"
#include "store/seed/item_creation.h"

#ifdef _WIN32
#include "addin/late_bound_redemption_factory.h"
#include "addin/running_outlook.h"
#endif

namespace mirelo::cli {
namespace {

class ObjectModel : public CalendarSession {
 public:
  // names_ is taken from application_ after the move; this works because application_ is declared,
  // and so initialized, before names_.
  ObjectModel(std::shared_ptr<outlook::Application> application,
              std::shared_ptr<outlook::RedemptionFactory> redemption)
      : application_(std::move(application)),
        names_(application_->GetNamespace()),
        redemption_(std::move(redemption)) {}

  std::shared_ptr<outlook::RedemptionFactory> Redemption() const override { return redemption_; }
  std::shared_ptr<outlook::Folder> DefaultCalendar() const override {
    return names_->GetDefaultFolder(outlook::kFolderCalendar);
  }
  std::shared_ptr<outlook::Folder> FolderByPath(const std::u16string& path) const override {
    return FindFolder(*names_, path);
  }
  std::vector<std::shared_ptr<outlook::Folder>> StoreRoots() const override {
    return cli::StoreRoots(*names_);
  }
  // Writes are never grouped here, whatever the delay: each call returns null.
  std::unique_ptr<store::WriteGroups> GroupWrites(std::chrono::milliseconds) const override {
    return nullptr;
  }

  void AddItem(outlook::MapiUtils& mapi, const store::ItemInput& input) override {
    std::shared_ptr<outlook::Folder> folder;
    // With no folder given the item goes to the default calendar.
    if (input.folder.empty()) {
      folder = DefaultCalendar();
    } else {
      folder = FindFolder(*names_, input.folder);
      // An existing folder of another item type is refused before anything is created; a folder
      // that is missing is created to hold appointments.
      if (folder && folder->DefaultItemType() != outlook::ItemType::Appointment)
        throw outlook::ComError(outlook::kEInvalidArg, input.folder + u" is not a calendar folder");
      if (!folder) folder = EnsureFolder(*names_, input.folder, outlook::ItemType::Appointment);
    }
    const auto item = store::NewAppointment(*folder);
    try {
      store::FillAppointment(item, mapi, input);
    } catch (const outlook::ComError&) {
      // A series saved without all its exceptions would be a different series: it
      // goes again, as the store's transaction would take it back.
      if (!item->EntryID().empty()) {
        try {
          item->Delete();
        } catch (const outlook::ComError&) {
          // The item's own failure is the one to report.
        }
      }
      // The fill's own ComError is rethrown, whether or not the delete worked.
      throw;
    }
  }

 private:
  std::shared_ptr<outlook::Application> application_;
  std::shared_ptr<outlook::NameSpace> names_;
  std::shared_ptr<outlook::RedemptionFactory> redemption_;
};

}  // namespace

std::unique_ptr<CalendarSession> ObjectModelSession(
    std::shared_ptr<outlook::Application> application,
    std::shared_ptr<outlook::RedemptionFactory> redemption) {
  return std::make_unique<ObjectModel>(std::move(application), std::move(redemption));
}

std::unique_ptr<CalendarSession> OutlookSession() {
#ifdef _WIN32
  return ObjectModelSession(addin::ConnectToOutlook(), addin::MakeLateBoundRedemptionFactory());
#else
  // Without Windows there is no COM, so every call throws kEFail.
  throw outlook::ComError(outlook::kEFail, u"Outlook is reached over COM, which only Windows has");
#endif
}

}  // namespace mirelo::cli
