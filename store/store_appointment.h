/*
 * Presents one stored appointment through the Outlook AppointmentItem interface. The simple fields
 * are inline: getters read the shared ItemCore's Record, and setters assign to the record returned
 * by its Edit. Subject, body, entry ID, saving and deleting come from StoreItemBase. Times,
 * reminder minutes, the four statuses, recipients and recurrence are declared here and defined out
 * of line.
 */
#pragma once

#include <memory>

#include "engine/core/outlook/appointment_item.h"
#include "store/item_core.h"
#include "store/store_item_base.h"

namespace mirelo::store {

class StoreAppointment : public StoreItemBase<outlook::AppointmentItem> {
 public:
  // The core is held by shared_ptr and may be shared with other wrappers of the same item, so a
  // change made through one is seen by the others.
  explicit StoreAppointment(std::shared_ptr<ItemCore> core) : StoreItemBase(std::move(core)) {}
  // A new, unsaved appointment in `folderId`, starting at the next half hour, as
  // Outlook's new items do.
  static ItemRecord NewRecord(int64_t folderId);

  int32_t Class() const override;

  // Each getter reads the record again and returns a copy of the field, so later edits do not
  // change a string already returned.
  std::u16string Location() const override { return core_->Record().location; }
  void SetLocation(const std::u16string& value) override { core_->Edit().location = value; }
  std::u16string Resources() const override { return core_->Record().resources; }
  void SetResources(const std::u16string& value) override { core_->Edit().resources = value; }
  std::u16string Categories() const override { return core_->Record().categories; }
  void SetCategories(const std::u16string& value) override { core_->Edit().categories = value; }

  // Start and End take and give local times as doubles, while Duration counts minutes.
  double Start() const override;
  void SetStart(double local) override;
  double End() const override;
  void SetEnd(double local) override;
  int32_t Duration() const override;
  void SetDuration(int32_t minutes) override;
  // Only the flag is stored here. Start and End are left as they are.
  bool AllDayEvent() const override { return core_->Record().allDay; }
  void SetAllDayEvent(bool value) override { core_->Edit().allDay = value; }

  bool ReminderSet() const override { return core_->Record().reminderSet; }
  void SetReminderSet(bool value) override { core_->Edit().reminderSet = value; }
  int32_t ReminderMinutesBeforeStart() const override { return core_->Record().reminderMinutes; }
  // Unlike its getter, this setter is not a plain field assignment.
  void SetReminderMinutesBeforeStart(int32_t minutes) override;

  outlook::Sensitivity Sensitivity() const override { return core_->Record().sensitivity; }
  void SetSensitivity(outlook::Sensitivity value) override;
  outlook::Importance Importance() const override { return core_->Record().importance; }
  void SetImportance(outlook::Importance value) override;
  outlook::BusyStatus BusyStatus() const override { return core_->Record().busyStatus; }
  void SetBusyStatus(outlook::BusyStatus value) override;
  outlook::MeetingStatus MeetingStatus() const override { return core_->Record().meetingStatus; }
  void SetMeetingStatus(outlook::MeetingStatus value) override;

  std::shared_ptr<outlook::Recipients> GetRecipients() override;

  bool IsRecurring() const override;
  outlook::RecurrenceState RecurrenceState() const override;
  std::shared_ptr<outlook::RecurrencePattern> GetRecurrencePattern() override;
  void ClearRecurrencePattern() override;
};

}  // namespace mirelo::store
