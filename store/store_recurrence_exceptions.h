#pragma once

#include <memory>
#include <vector>

#include "engine/core/outlook/recurrence_exceptions.h"
#include "store/item_core.h"
#include "store/recurrence_record.h"

namespace mirelo::store {

// The exceptions of a series as they were when the collection was asked for.
class StoreRecurrenceExceptions : public outlook::RecurrenceExceptions {
 public:
  explicit StoreRecurrenceExceptions(std::shared_ptr<ItemCore> master);

  int32_t Count() const override { return static_cast<int32_t>(exceptions_.size()); }
  std::shared_ptr<outlook::RecurrenceException> Item(int32_t index) override;

 private:
  std::shared_ptr<ItemCore> master_;
  std::vector<ExceptionRecord> exceptions_;
};

}  // namespace mirelo::store
