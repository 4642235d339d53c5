#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/outlook/recurrence_type.h"

namespace mirelo::outlook {

class AppointmentItem;
class RecurrenceExceptions;

// The recurrence of a series. Set RecurrenceType first: it fills the other fields
// with the defaults taken from the item's start, as Outlook does.
class RecurrencePattern {
 public:
  virtual ~RecurrencePattern() = default;

  virtual outlook::RecurrenceType RecurrenceType() const = 0;
  virtual void SetRecurrenceType(outlook::RecurrenceType type) = 0;
  virtual int32_t Interval() const = 0;
  virtual void SetInterval(int32_t value) = 0;
  virtual int32_t DayOfWeekMask() const = 0;  // bit 1 Sunday ... bit 64 Saturday
  virtual void SetDayOfWeekMask(int32_t mask) = 0;
  virtual int32_t DayOfMonth() const = 0;
  virtual void SetDayOfMonth(int32_t day) = 0;
  virtual int32_t Instance() const = 0;  // 1-4, 5 = last
  virtual void SetInstance(int32_t instance) = 0;
  virtual int32_t MonthOfYear() const = 0;
  virtual void SetMonthOfYear(int32_t month) = 0;

  // Local dates (time of day 0) and the occurrences' start time of day.
  virtual double PatternStartDate() const = 0;
  virtual void SetPatternStartDate(double date) = 0;
  virtual double PatternEndDate() const = 0;
  virtual void SetPatternEndDate(double date) = 0;
  virtual double StartTime() const = 0;
  virtual int32_t Occurrences() const = 0;
  virtual void SetOccurrences(int32_t count) = 0;
  virtual bool NoEndDate() const = 0;
  virtual void SetNoEndDate(bool value) = 0;

  virtual std::shared_ptr<RecurrenceExceptions> Exceptions() = 0;
  // The occurrence that starts exactly at `start` (local); any other date fails.
  virtual std::shared_ptr<AppointmentItem> GetOccurrence(double start) = 0;
  virtual std::shared_ptr<AppointmentItem> Parent() = 0;  // the master
};

}  // namespace mirelo::outlook
