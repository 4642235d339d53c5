/*
 * Lets the tool hand the export a selection of its own choosing. WithSelection wraps an
 * application so that GetNamespace and CreateItem go to the wrapped one, while ActiveExplorer
 * returns a fixed explorer. That explorer reports the given folder as current and the given items
 * as selected.
 */
#include "cli/selection_application.h"

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/selection.h"

namespace mirelo::cli {
namespace {

class ListSelection : public outlook::Selection {
 public:
  explicit ListSelection(std::vector<std::shared_ptr<outlook::Item>> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  std::shared_ptr<outlook::Item> Item(int32_t index) override {
    // Indexed from 1, like COM collections: index 1 returns items_[0], and 0 or Count() + 1 throws
    // DISP_E_BADINDEX.
    if (index < 1 || index > Count()) throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds");
    return items_[static_cast<size_t>(index - 1)];
  }

 private:
  std::vector<std::shared_ptr<outlook::Item>> items_;
};

class SelectionExplorer : public outlook::Explorer {
 public:
  SelectionExplorer(std::shared_ptr<outlook::Folder> folder,
                    std::shared_ptr<outlook::Selection> selection)
      : folder_(std::move(folder)), selection_(std::move(selection)) {}
  std::shared_ptr<outlook::Folder> CurrentFolder() override { return folder_; }
  std::shared_ptr<outlook::Selection> GetSelection() override { return selection_; }

 private:
  std::shared_ptr<outlook::Folder> folder_;
  std::shared_ptr<outlook::Selection> selection_;
};

class SelectionApplication : public outlook::Application {
 public:
  SelectionApplication(std::shared_ptr<outlook::Application> inner,
                       std::shared_ptr<outlook::Explorer> explorer)
      : inner_(std::move(inner)), explorer_(std::move(explorer)) {}
  // Only the explorer is replaced; everything else reaches the real application.
  std::shared_ptr<outlook::NameSpace> GetNamespace() override { return inner_->GetNamespace(); }
  std::shared_ptr<outlook::Explorer> ActiveExplorer() override { return explorer_; }
  std::shared_ptr<outlook::Item> CreateItem(outlook::ItemType type) override {
    return inner_->CreateItem(type);
  }

 private:
  std::shared_ptr<outlook::Application> inner_;
  std::shared_ptr<outlook::Explorer> explorer_;
};

}  // namespace

std::shared_ptr<outlook::Application> WithSelection(
    std::shared_ptr<outlook::Application> application,
    std::vector<std::shared_ptr<outlook::Item>> selected,
    std::shared_ptr<outlook::Folder> currentFolder) {
  // The selection is fixed when the wrapper is made and does not follow later changes.
  auto explorer = std::make_shared<SelectionExplorer>(
      std::move(currentFolder), std::make_shared<ListSelection>(std::move(selected)));
  return std::make_shared<SelectionApplication>(std::move(application), std::move(explorer));
}

}  // namespace mirelo::cli
