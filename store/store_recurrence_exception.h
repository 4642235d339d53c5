/*
 * Declares a view of one exception record, held by value next to the master's core. The record
 * stays as it was when the view was made, but dates come from the master's current zone.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/recurrence_exception.h"
#include "store/item_core.h"
#include "store/recurrence_record.h"

namespace mirelo::store {

// One deleted or moved occurrence of a series.
class StoreRecurrenceException : public outlook::RecurrenceException {
 public:
  StoreRecurrenceException(std::shared_ptr<ItemCore> master, ExceptionRecord exception)
      : master_(std::move(master)), exception_(exception) {}

  bool Deleted() const override { return exception_.deleted; }
  double OriginalDate() const override;
  std::shared_ptr<outlook::AppointmentItem> GetAppointmentItem() override;

 private:
  std::shared_ptr<ItemCore> master_;
  ExceptionRecord exception_;
};

}  // namespace mirelo::store
