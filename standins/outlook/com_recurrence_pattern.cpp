/*
 * Wraps a seam recurrence pattern as the COM RecurrencePattern interface. Each property pair
 * forwards to the shared pattern: the recurrence type is cast between its enum and a plain number,
 * NoEndDate goes through FromCom, and dates stay in COM DATE form. StartTime is read only here.
 * Exceptions, GetOccurrence and Parent wrap what the pattern returns through MakeExceptions and
 * MakeAppointmentItem, so each read gives a new COM object and a null result gives a null pointer.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComRecurrencePattern : public DispatchObject<RecurrencePattern> {
 public:
  explicit ComRecurrencePattern(std::shared_ptr<outlook::RecurrencePattern> pattern)
      : pattern_(std::move(pattern)) {}

  HRESULT STDMETHODCALLTYPE get_RecurrenceType(long* value) override {
    // The enum is cast to int32_t for the long out value; put_RecurrenceType casts the other way.
    return Return(value, [&] { return static_cast<int32_t>(pattern_->RecurrenceType()); });
  }
  HRESULT STDMETHODCALLTYPE put_RecurrenceType(long value) override {
    // The number is cast to the enum as given, so any range check is the pattern's to make.
    return Guard([&] { pattern_->SetRecurrenceType(static_cast<outlook::RecurrenceType>(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Interval(long* value) override {
    return Return(value, [&] { return pattern_->Interval(); });
  }
  HRESULT STDMETHODCALLTYPE put_Interval(long value) override {
    return Guard([&] { pattern_->SetInterval(value); });
  }
  HRESULT STDMETHODCALLTYPE get_DayOfWeekMask(long* value) override {
    return Return(value, [&] { return pattern_->DayOfWeekMask(); });
  }
  // The mask reaches the seam as the caller built it, for example olMonday plus olWednesday, 2 + 8
  // = 10.
  HRESULT STDMETHODCALLTYPE put_DayOfWeekMask(long value) override {
    return Guard([&] { pattern_->SetDayOfWeekMask(value); });
  }
  HRESULT STDMETHODCALLTYPE get_DayOfMonth(long* value) override {
    return Return(value, [&] { return pattern_->DayOfMonth(); });
  }
  HRESULT STDMETHODCALLTYPE put_DayOfMonth(long value) override {
    return Guard([&] { pattern_->SetDayOfMonth(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Instance(long* value) override {
    return Return(value, [&] { return pattern_->Instance(); });
  }
  HRESULT STDMETHODCALLTYPE put_Instance(long value) override {
    return Guard([&] { pattern_->SetInstance(value); });
  }
  HRESULT STDMETHODCALLTYPE get_MonthOfYear(long* value) override {
    return Return(value, [&] { return pattern_->MonthOfYear(); });
  }
  HRESULT STDMETHODCALLTYPE put_MonthOfYear(long value) override {
    return Guard([&] { pattern_->SetMonthOfYear(value); });
  }
  HRESULT STDMETHODCALLTYPE get_PatternStartDate(DATE* value) override {
    return Return(value, [&] { return pattern_->PatternStartDate(); });
  }
  // A DATE counts days, with the time of day as the fraction, and reaches the pattern unchanged.
  HRESULT STDMETHODCALLTYPE put_PatternStartDate(DATE value) override {
    return Guard([&] { pattern_->SetPatternStartDate(value); });
  }
  HRESULT STDMETHODCALLTYPE get_PatternEndDate(DATE* value) override {
    return Return(value, [&] { return pattern_->PatternEndDate(); });
  }
  HRESULT STDMETHODCALLTYPE put_PatternEndDate(DATE value) override {
    return Guard([&] { pattern_->SetPatternEndDate(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Occurrences(long* value) override {
    return Return(value, [&] { return pattern_->Occurrences(); });
  }
  HRESULT STDMETHODCALLTYPE put_Occurrences(long value) override {
    return Guard([&] { pattern_->SetOccurrences(value); });
  }
  HRESULT STDMETHODCALLTYPE get_NoEndDate(VARIANT_BOOL* value) override {
    return Return(value, [&] { return pattern_->NoEndDate(); });
  }
  HRESULT STDMETHODCALLTYPE put_NoEndDate(VARIANT_BOOL value) override {
    return Guard([&] { pattern_->SetNoEndDate(FromCom(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_StartTime(DATE* value) override {
    return Return(value, [&] { return pattern_->StartTime(); });
  }
  HRESULT STDMETHODCALLTYPE get_Exceptions(Exceptions** value) override {
    return Return(value, [&] { return MakeExceptions(pattern_->Exceptions()); });
  }
  // The occurrence is looked up by its start time in the pattern; if the pattern returns no item,
  // the caller gets a null pointer.
  HRESULT STDMETHODCALLTYPE GetOccurrence(DATE start, _AppointmentItem** value) override {
    return Return(value, [&] { return MakeAppointmentItem(pattern_->GetOccurrence(start)); });
  }
  // Parent wraps the appointment that owns the pattern, as a new COM object on each read.
  HRESULT STDMETHODCALLTYPE get_Parent(_AppointmentItem** value) override {
    return Return(value, [&] { return MakeAppointmentItem(pattern_->Parent()); });
  }

 private:
  std::shared_ptr<outlook::RecurrencePattern> pattern_;
};

}  // namespace

platform::ComPtr<RecurrencePattern> MakeRecurrencePattern(
    std::shared_ptr<outlook::RecurrencePattern> pattern) {
  if (!pattern) return nullptr;
  return DispatchObject<RecurrencePattern>::Create<ComRecurrencePattern>(std::move(pattern));
}

}  // namespace mirelo::outlook_standin
