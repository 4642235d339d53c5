#pragma once

#include <memory>

#include "engine/core/outlook/recurrence_pattern.h"
#include "store/item_core.h"

namespace mirelo::store {

// The pattern of a master. Changes belong to the master's state and are saved with
// it; changing the pattern drops the series' exceptions, as Outlook does.
class StoreRecurrencePattern : public outlook::RecurrencePattern {
 public:
  explicit StoreRecurrencePattern(std::shared_ptr<ItemCore> master) : master_(std::move(master)) {}

  outlook::RecurrenceType RecurrenceType() const override { return Pattern().type; }
  void SetRecurrenceType(outlook::RecurrenceType type) override;
  int32_t Interval() const override { return Pattern().interval; }
  void SetInterval(int32_t value) override;
  int32_t DayOfWeekMask() const override { return Pattern().dayOfWeekMask; }
  void SetDayOfWeekMask(int32_t mask) override;
  int32_t DayOfMonth() const override { return Pattern().dayOfMonth; }
  void SetDayOfMonth(int32_t day) override;
  int32_t Instance() const override { return Pattern().instance; }
  void SetInstance(int32_t instance) override;
  int32_t MonthOfYear() const override { return Pattern().monthOfYear; }
  void SetMonthOfYear(int32_t month) override;
  double PatternStartDate() const override;
  void SetPatternStartDate(double date) override;
  double PatternEndDate() const override;
  void SetPatternEndDate(double date) override;
  double StartTime() const override;
  int32_t Occurrences() const override { return Pattern().occurrences; }
  void SetOccurrences(int32_t count) override;
  bool NoEndDate() const override { return Pattern().noEnd; }
  void SetNoEndDate(bool value) override;
  std::shared_ptr<outlook::RecurrenceExceptions> Exceptions() override;
  std::shared_ptr<outlook::AppointmentItem> GetOccurrence(double start) override;
  std::shared_ptr<outlook::AppointmentItem> Parent() override;

 private:
  const RecurrenceRecord& Pattern() const;
  // For a change of the pattern: drops the exceptions and marks the master changed.
  RecurrenceRecord& Change();
  void Renew();

  std::shared_ptr<ItemCore> master_;
};

// The pattern Outlook gives a plain item that is made recurring: weekly on its
// start's weekday, from its start's day, without end.
RecurrenceRecord DefaultPattern(const StoreContext& context, const ItemRecord& record);

}  // namespace mirelo::store
