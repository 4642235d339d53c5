/*
 * Wraps a list of items as an outlook::Selection that counts from 1, as the object model does,
 * keeping the items in the order given.
 */
#include "cli/item_selection.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::cli {
namespace {

class ListSelection : public outlook::Selection {
 public:
  explicit ListSelection(std::vector<std::shared_ptr<outlook::Item>> items)
      : items_(std::move(items)) {}
  int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
  std::shared_ptr<outlook::Item> Item(int32_t index) override {
    // Index 1 maps to items_[0]; an index of 0 or above Count throws ComError with kDispBadIndex
    // instead of reading outside the vector.
    if (index < 1 || index > Count())
      throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds");
    return items_[static_cast<size_t>(index - 1)];
  }

 private:
  std::vector<std::shared_ptr<outlook::Item>> items_;
};

}  // namespace

std::shared_ptr<outlook::Selection> SelectionOf(std::vector<std::shared_ptr<outlook::Item>> items) {
  return std::make_shared<ListSelection>(std::move(items));
}

}  // namespace mirelo::cli
