/*
 * Exposes an Outlook appointment to the engine as outlook::AppointmentItem. The members that every
 * item has come from LateBoundItemMembers. This class adds the appointment's own properties, each
 * one a single Get or Put by name on object_, converted by the variant helpers. Recipients and the
 * recurrence pattern are handed on as further late-bound wrappers that share the same id cache.
 * LateBoundAppointmentItem returns null for a null object, so a missing appointment reaches the
 * caller as an empty pointer rather than as a throw.
 */
#include "addin/late_bound_item_members.h"

namespace mirelo::addin {
namespace {

class LateBoundAppointmentItemObject : public LateBoundItemMembers<outlook::AppointmentItem> {
  // A closed value set crosses COM as Outlook's number for it.
  template <typename Enum>
  Enum EnumOf(const char16_t* member) const {
    // The number is cast with no range check, so a number the enum does not name passes through as
    // an unnamed value.
    return static_cast<Enum>(ToLong(object_.Get(member)));
  }
  template <typename Enum>
  void PutEnum(const char16_t* member, Enum value) {
    // The enum is written as a 32-bit integer, the form in which it was read.
    object_.Put(member, platform::ComVariant(static_cast<int32_t>(value)));
  }

 public:
  using LateBoundItemMembers::LateBoundItemMembers;

  std::u16string Location() const override { return ToText(object_.Get(u"Location")); }
  void SetLocation(const std::u16string& value) override {
    object_.Put(u"Location", platform::ComVariant(value));
  }
  std::u16string Resources() const override { return ToText(object_.Get(u"Resources")); }
  void SetResources(const std::u16string& value) override {
    object_.Put(u"Resources", platform::ComVariant(value));
  }
  std::u16string Categories() const override { return ToText(object_.Get(u"Categories")); }
  void SetCategories(const std::u16string& value) override {
    object_.Put(u"Categories", platform::ComVariant(value));
  }
  // Start and End travel as doubles, converted through ToDate on the way in and DateValue on the
  // way out.
  double Start() const override { return ToDate(object_.Get(u"Start")); }
  void SetStart(double value) override { object_.Put(u"Start", DateValue(value)); }
  double End() const override { return ToDate(object_.Get(u"End")); }
  void SetEnd(double value) override { object_.Put(u"End", DateValue(value)); }
  int32_t Duration() const override { return ToLong(object_.Get(u"Duration")); }
  void SetDuration(int32_t value) override {
    object_.Put(u"Duration", platform::ComVariant(value));
  }
  bool AllDayEvent() const override { return ToBool(object_.Get(u"AllDayEvent")); }
  // Flags are written through BoolValue, the same helper the other wrappers use for every boolean
  // property.
  void SetAllDayEvent(bool value) override { object_.Put(u"AllDayEvent", BoolValue(value)); }
  bool ReminderSet() const override { return ToBool(object_.Get(u"ReminderSet")); }
  void SetReminderSet(bool value) override { object_.Put(u"ReminderSet", BoolValue(value)); }
  int32_t ReminderMinutesBeforeStart() const override {
    return ToLong(object_.Get(u"ReminderMinutesBeforeStart"));
  }
  void SetReminderMinutesBeforeStart(int32_t value) override {
    object_.Put(u"ReminderMinutesBeforeStart", platform::ComVariant(value));
  }
  outlook::Sensitivity Sensitivity() const override {
    return EnumOf<outlook::Sensitivity>(u"Sensitivity");
  }
  void SetSensitivity(outlook::Sensitivity value) override { PutEnum(u"Sensitivity", value); }
  outlook::Importance Importance() const override {
    return EnumOf<outlook::Importance>(u"Importance");
  }
  void SetImportance(outlook::Importance value) override { PutEnum(u"Importance", value); }
  outlook::BusyStatus BusyStatus() const override {
    return EnumOf<outlook::BusyStatus>(u"BusyStatus");
  }
  void SetBusyStatus(outlook::BusyStatus value) override { PutEnum(u"BusyStatus", value); }
  outlook::MeetingStatus MeetingStatus() const override {
    return EnumOf<outlook::MeetingStatus>(u"MeetingStatus");
  }
  void SetMeetingStatus(outlook::MeetingStatus value) override { PutEnum(u"MeetingStatus", value); }
  bool IsRecurring() const override { return ToBool(object_.Get(u"IsRecurring")); }
  // RecurrenceState is read only; it is cast directly, like EnumOf does.
  outlook::RecurrenceState RecurrenceState() const override {
    return static_cast<outlook::RecurrenceState>(ToLong(object_.Get(u"RecurrenceState")));
  }

  std::shared_ptr<outlook::Recipients> GetRecipients() override {
    // Recipients is a property and is read with Get, while GetRecurrencePattern below is a method
    // and goes through Call.
    return LateBoundRecipients(ToObject(object_.Get(u"Recipients")), object_.Ids());
  }
  std::shared_ptr<outlook::RecurrencePattern> GetRecurrencePattern() override {
    return LateBoundRecurrencePattern(ToObject(object_.Call(u"GetRecurrencePattern")),
                                      object_.Ids());
  }
  // The call's result is discarded.
  void ClearRecurrencePattern() override { object_.Call(u"ClearRecurrencePattern"); }
};

}  // namespace

// A null object gives a null pointer, so the caller must check the result.
std::shared_ptr<outlook::AppointmentItem> LateBoundAppointmentItem(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundAppointmentItemObject>(
      LateBound(std::move(object), ObjectKind::AppointmentItem, std::move(ids)));
}

}  // namespace mirelo::addin
