/*
 * Builds the exceptions collection from a copy of the master's exception list, taken when it is
 * built. A master with no recurrence gives an empty collection. Items are 1-based, and each one
 * wraps its own copy of the record.
 */
#include "store/store_recurrence_exceptions.h"

#include "engine/core/outlook/com_error.h"
#include "store/store_recurrence_exception.h"

namespace mirelo::store {

StoreRecurrenceExceptions::StoreRecurrenceExceptions(std::shared_ptr<ItemCore> master)
    : master_(std::move(master)) {
  const auto& recurrence = master_->Record().recurrence;
  if (recurrence) exceptions_ = recurrence->exceptions;
}

std::shared_ptr<outlook::RecurrenceException> StoreRecurrenceExceptions::Item(int32_t index) {
  if (index < 1 || index > Count())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  return std::make_shared<StoreRecurrenceException>(master_,
                                                    exceptions_[static_cast<size_t>(index - 1)]);
}

}  // namespace mirelo::store
