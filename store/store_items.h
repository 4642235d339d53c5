#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/outlook/items.h"
#include "store/item_repository.h"
#include "store/restriction.h"
#include "store/store_context.h"
#include "store/store_items_walk.h"

namespace mirelo::store {

// The items of a folder. Holds only the row numbers of its items, read again after
// any write through this store, and loads one item at a time.
class StoreItems : public outlook::Items {
 public:
  StoreItems(std::shared_ptr<StoreContext> context, int64_t folderId)
      : context_(std::move(context)), folderId_(folderId) {}
  ~StoreItems() override;

  int32_t Count() override;
  std::shared_ptr<outlook::Item> Item(int32_t index) override;
  std::shared_ptr<outlook::Item> Add(outlook::ItemType type) override;
  std::shared_ptr<outlook::Items> Restrict(const std::u16string& filter) override;
  std::shared_ptr<outlook::Items> FindAppointments(const outlook::AppointmentMatch& match) override;
  void Sort(const std::u16string& property, bool descending) override;
  bool IncludeRecurrences() const override { return includeRecurrences_; }
  void SetIncludeRecurrences(bool value) override;
  std::shared_ptr<outlook::Item> GetFirst() override;
  std::shared_ptr<outlook::Item> GetNext() override;

 private:
  const std::vector<int64_t>& Rows();
  // What a walk over occurrences needs to look at.
  std::vector<ItemSummary> WalkCandidates();
  // This collection narrowed by `restriction` as well.
  std::shared_ptr<outlook::Items> Restricted(Restriction restriction) const;
  // Occurrences are listed one by one only in a collection sorted by [Start] in
  // ascending order, as Outlook requires.
  bool Expands() const { return includeRecurrences_ && order_ == ItemOrder::Start && !descending_; }

  std::shared_ptr<StoreContext> context_;
  int64_t folderId_;
  ItemOrder order_ = ItemOrder::Added;
  bool descending_ = false;
  bool includeRecurrences_ = false;
  std::vector<int64_t> rows_;
  std::optional<uint64_t> rowsGeneration_;
  size_t cursor_ = 0;
  std::shared_ptr<const Restriction> restriction_;
  std::unique_ptr<OccurrenceWalk> walk_;
};

}  // namespace mirelo::store
