/*
 * Exposes an outlook::AppointmentItem through the _AppointmentItem dispatch interface, on top of
 * the members that ComItemMembers provides for every item. Each property reads or writes straight
 * through to item_: getters pass their value to Return, and setters and actions run inside Guard,
 * which yields only an HRESULT. Text arrives as BSTR and is read with Bstr::TextOf, truth values
 * go through FromCom, and enumerations travel as their plain numbers in both directions.
 */
#include "engine/core/outlook/appointment_item.h"
#include "standins/outlook/com_item_members.h"
#include "standins/outlook/com_item_properties.h"

namespace mirelo::outlook_standin {
namespace {

class ComAppointmentItem : public ComItemMembers<_AppointmentItem, outlook::AppointmentItem> {
 public:
  using ComItemMembers::ComItemMembers;

  HRESULT STDMETHODCALLTYPE get_Location(BSTR* value) override {
    return Return(value, [&] { return item_->Location(); });
  }
  HRESULT STDMETHODCALLTYPE put_Location(BSTR value) override {
    return Guard([&] { item_->SetLocation(platform::Bstr::TextOf(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Resources(BSTR* value) override {
    return Return(value, [&] { return item_->Resources(); });
  }
  HRESULT STDMETHODCALLTYPE put_Resources(BSTR value) override {
    return Guard([&] { item_->SetResources(platform::Bstr::TextOf(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Categories(BSTR* value) override {
    return Return(value, [&] { return item_->Categories(); });
  }
  HRESULT STDMETHODCALLTYPE put_Categories(BSTR value) override {
    return Guard([&] { item_->SetCategories(platform::Bstr::TextOf(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Start(DATE* value) override {
    return Return(value, [&] { return item_->Start(); });
  }
  HRESULT STDMETHODCALLTYPE put_Start(DATE value) override {
    // Each setter changes only its own property of the item; this layer keeps no link between
    // Start, End and Duration.
    return Guard([&] { item_->SetStart(value); });
  }
  HRESULT STDMETHODCALLTYPE get_End(DATE* value) override {
    return Return(value, [&] { return item_->End(); });
  }
  HRESULT STDMETHODCALLTYPE put_End(DATE value) override {
    return Guard([&] { item_->SetEnd(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Duration(long* value) override {
    return Return(value, [&] { return item_->Duration(); });
  }
  HRESULT STDMETHODCALLTYPE put_Duration(long value) override {
    return Guard([&] { item_->SetDuration(value); });
  }
  HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* value) override {
    return Return(value, [&] { return item_->AllDayEvent(); });
  }
  HRESULT STDMETHODCALLTYPE put_AllDayEvent(VARIANT_BOOL value) override {
    // VARIANT_BOOL uses -1 for true, so the value goes through FromCom rather than a plain cast.
    return Guard([&] { item_->SetAllDayEvent(FromCom(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_ReminderSet(VARIANT_BOOL* value) override {
    return Return(value, [&] { return item_->ReminderSet(); });
  }
  HRESULT STDMETHODCALLTYPE put_ReminderSet(VARIANT_BOOL value) override {
    return Guard([&] { item_->SetReminderSet(FromCom(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_ReminderMinutesBeforeStart(long* value) override {
    return Return(value, [&] { return item_->ReminderMinutesBeforeStart(); });
  }
  HRESULT STDMETHODCALLTYPE put_ReminderMinutesBeforeStart(long value) override {
    return Guard([&] { item_->SetReminderMinutesBeforeStart(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Sensitivity(long* value) override {
    // Enumerations leave as their numeric value, widened to int32_t to fill the long
    // out-parameter.
    return Return(value, [&] { return static_cast<int32_t>(item_->Sensitivity()); });
  }
  HRESULT STDMETHODCALLTYPE put_Sensitivity(long value) override {
    // Any long is cast to the enumeration and passed to the item as it is.
    return Guard([&] { item_->SetSensitivity(static_cast<outlook::Sensitivity>(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_Importance(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(item_->Importance()); });
  }
  HRESULT STDMETHODCALLTYPE put_Importance(long value) override {
    return Guard([&] { item_->SetImportance(static_cast<outlook::Importance>(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_BusyStatus(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(item_->BusyStatus()); });
  }
  HRESULT STDMETHODCALLTYPE put_BusyStatus(long value) override {
    return Guard([&] { item_->SetBusyStatus(static_cast<outlook::BusyStatus>(value)); });
  }
  HRESULT STDMETHODCALLTYPE get_MeetingStatus(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(item_->MeetingStatus()); });
  }
  HRESULT STDMETHODCALLTYPE put_MeetingStatus(long value) override {
    return Guard([&] { item_->SetMeetingStatus(static_cast<outlook::MeetingStatus>(value)); });
  }

  HRESULT STDMETHODCALLTYPE get_Recipients(Recipients** value) override {
    // The recipients are wrapped through MakeRecipients on every read.
    return Return(value, [&] { return MakeRecipients(item_->GetRecipients()); });
  }
  HRESULT STDMETHODCALLTYPE get_IsRecurring(VARIANT_BOOL* value) override {
    return Return(value, [&] { return item_->IsRecurring(); });
  }
  HRESULT STDMETHODCALLTYPE get_RecurrenceState(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(item_->RecurrenceState()); });
  }
  HRESULT STDMETHODCALLTYPE GetRecurrencePattern(RecurrencePattern** value) override {
    return Return(value, [&] { return MakeRecurrencePattern(item_->GetRecurrencePattern()); });
  }
  HRESULT STDMETHODCALLTYPE ClearRecurrencePattern() override {
    // Runs in Guard because the call has no result, only an HRESULT.
    return Guard([&] { item_->ClearRecurrencePattern(); });
  }
  HRESULT STDMETHODCALLTYPE get_MAPIOBJECT(IUnknown** value) override {
    // MAPIOBJECT is answered with a property-access object over the same item, typed as a plain
    // IUnknown.
    return Return(value, [&] { return MakeItemProperties(item_); });
  }
};

}  // namespace

platform::ComPtr<_AppointmentItem> MakeAppointmentItem(
    std::shared_ptr<outlook::AppointmentItem> item) {
  // A null item gives a null pointer instead of a wrapper.
  if (!item) return nullptr;
  return DispatchObject<_AppointmentItem>::Create<ComAppointmentItem>(std::move(item));
}

}  // namespace mirelo::outlook_standin
