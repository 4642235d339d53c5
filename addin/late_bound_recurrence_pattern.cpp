/*
 * Wraps an Outlook recurrence pattern as outlook::RecurrencePattern, each getter and setter
 * reading or writing the member of the same name through LateBound. Integers go through ToLong and
 * ComVariant, dates as doubles through ToDate and DateValue, and the flag through ToBool and
 * BoolValue. Exceptions, GetOccurrence and Parent wrap the objects they get with the same Ids, so
 * a null result gives a null wrapper.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundRecurrencePatternObject : public outlook::RecurrencePattern {
 public:
  explicit LateBoundRecurrencePatternObject(LateBound object) : object_(std::move(object)) {}

  outlook::RecurrenceType RecurrenceType() const override {
    // Whatever integer Outlook returns is cast to the enum as is, with no check against its
    // values.
    return static_cast<outlook::RecurrenceType>(ToLong(object_.Get(u"RecurrenceType")));
  }
  void SetRecurrenceType(outlook::RecurrenceType value) override {
    // The enum goes out as its underlying 32-bit value, the reverse of the cast above.
    object_.Put(u"RecurrenceType", platform::ComVariant(static_cast<int32_t>(value)));
  }
  int32_t Interval() const override { return ToLong(object_.Get(u"Interval")); }
  void SetInterval(int32_t value) override {
    object_.Put(u"Interval", platform::ComVariant(value));
  }
  int32_t DayOfWeekMask() const override { return ToLong(object_.Get(u"DayOfWeekMask")); }
  void SetDayOfWeekMask(int32_t value) override {
    object_.Put(u"DayOfWeekMask", platform::ComVariant(value));
  }
  int32_t DayOfMonth() const override { return ToLong(object_.Get(u"DayOfMonth")); }
  void SetDayOfMonth(int32_t value) override {
    object_.Put(u"DayOfMonth", platform::ComVariant(value));
  }
  int32_t Instance() const override { return ToLong(object_.Get(u"Instance")); }
  void SetInstance(int32_t value) override {
    object_.Put(u"Instance", platform::ComVariant(value));
  }
  int32_t MonthOfYear() const override { return ToLong(object_.Get(u"MonthOfYear")); }
  void SetMonthOfYear(int32_t value) override {
    object_.Put(u"MonthOfYear", platform::ComVariant(value));
  }
  // Dates travel as doubles on both sides; ToDate reads the variant and DateValue builds it for
  // the setters.
  double PatternStartDate() const override { return ToDate(object_.Get(u"PatternStartDate")); }
  void SetPatternStartDate(double value) override {
    object_.Put(u"PatternStartDate", DateValue(value));
  }
  double PatternEndDate() const override { return ToDate(object_.Get(u"PatternEndDate")); }
  void SetPatternEndDate(double value) override {
    object_.Put(u"PatternEndDate", DateValue(value));
  }
  // StartTime can only be read here; the interface has no setter for it.
  double StartTime() const override { return ToDate(object_.Get(u"StartTime")); }
  int32_t Occurrences() const override { return ToLong(object_.Get(u"Occurrences")); }
  void SetOccurrences(int32_t value) override {
    object_.Put(u"Occurrences", platform::ComVariant(value));
  }
  bool NoEndDate() const override { return ToBool(object_.Get(u"NoEndDate")); }
  // BoolValue builds the variant for the flag, as ToBool reads it back.
  void SetNoEndDate(bool value) override { object_.Put(u"NoEndDate", BoolValue(value)); }

  std::shared_ptr<outlook::RecurrenceExceptions> Exceptions() override {
    return LateBoundExceptions(ToObject(object_.Get(u"Exceptions")), object_.Ids());
  }
  // The occurrence is picked by its start date, sent as a date variant built by DateValue.
  std::shared_ptr<outlook::AppointmentItem> GetOccurrence(double start) override {
    std::vector<platform::ComVariant> arguments;
    arguments.push_back(DateValue(start));
    return LateBoundAppointmentItem(ToObject(object_.Call(u"GetOccurrence", std::move(arguments))),
                                    object_.Ids());
  }
  std::shared_ptr<outlook::AppointmentItem> Parent() override {
    // The pattern's Parent is wrapped as an appointment item.
    return LateBoundAppointmentItem(ToObject(object_.Get(u"Parent")), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::RecurrencePattern> LateBoundRecurrencePattern(Object object, Ids ids) {
  // A null dispatch gives a null pattern.
  if (!object) return nullptr;
  return std::make_shared<LateBoundRecurrencePatternObject>(
      LateBound(std::move(object), ObjectKind::RecurrencePattern, std::move(ids)));
}

}  // namespace mirelo::addin
