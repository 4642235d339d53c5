#include "engine/core/outlook/list_selection.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::outlook {
namespace {

// The member function Item hides the type inside the class: the type is named in
// full there.
class ListSelection : public Selection {
 public:
  explicit ListSelection(std::vector<std::shared_ptr<outlook::Item>> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  std::shared_ptr<outlook::Item> Item(int32_t index) override {
    if (index < 1 || index > Count()) throw ComError(kDispBadIndex, u"Array index out of bounds");
    return items_[static_cast<size_t>(index - 1)];
  }

 private:
  std::vector<std::shared_ptr<outlook::Item>> items_;
};

}  // namespace

std::shared_ptr<Selection> SelectionOf(std::vector<std::shared_ptr<Item>> items) {
  return std::make_shared<ListSelection>(std::move(items));
}

}  // namespace mirelo::outlook
