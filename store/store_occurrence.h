#pragma once

#include <memory>

#include "engine/core/outlook/appointment_item.h"
#include "store/item_core.h"
#include "store/series.h"

namespace mirelo::store {

// One occurrence of a series, as GetOccurrence and collections with recurrences
// hand it out. It shows the master's fields, but for its own Start and End and what
// it was changed in (subject, location, body, reminder, busy status), and shares the
// series' entry id. Setting those and saving it changes it, deleting it deletes it;
// both are kept as exceptions of the master, which is saved. Other fields cannot be
// changed on an occurrence in this store.
class StoreOccurrence : public outlook::AppointmentItem, public ItemCoreAccess {
 public:
  StoreOccurrence(std::shared_ptr<ItemCore> master, const Occurrence& occurrence)
      : master_(std::move(master)),
        occurrence_(occurrence),
        startUtc_(occurrence.startUtc),
        endUtc_(occurrence.endUtc) {}

  const std::shared_ptr<ItemCore>& Core() const override { return master_; }

  int32_t Class() const override;
  std::u16string EntryID() const override { return master_->EntryID(); }
  std::u16string Subject() const override;
  void SetSubject(const std::u16string& value) override;
  std::u16string Body() const override;
  void SetBody(const std::u16string& value) override;
  std::shared_ptr<outlook::Folder> Parent() const override { return master_->Parent(); }
  void Save() override;
  bool Saved() const override { return saved_; }
  void Delete() override;

  std::u16string Location() const override;
  void SetLocation(const std::u16string& value) override;
  std::u16string Resources() const override { return Master().resources; }
  void SetResources(const std::u16string&) override { Unchangeable(); }
  std::u16string Categories() const override { return Master().categories; }
  void SetCategories(const std::u16string&) override { Unchangeable(); }

  double Start() const override;
  void SetStart(double local) override;
  double End() const override;
  void SetEnd(double local) override;
  int32_t Duration() const override;
  void SetDuration(int32_t minutes) override;
  bool AllDayEvent() const override { return Master().allDay; }
  void SetAllDayEvent(bool) override { Unchangeable(); }

  bool ReminderSet() const override;
  void SetReminderSet(bool value) override;
  int32_t ReminderMinutesBeforeStart() const override;
  void SetReminderMinutesBeforeStart(int32_t minutes) override;
  outlook::Sensitivity Sensitivity() const override { return Master().sensitivity; }
  void SetSensitivity(outlook::Sensitivity) override { Unchangeable(); }
  outlook::Importance Importance() const override { return Master().importance; }
  void SetImportance(outlook::Importance) override { Unchangeable(); }
  outlook::BusyStatus BusyStatus() const override;
  void SetBusyStatus(outlook::BusyStatus value) override;
  outlook::MeetingStatus MeetingStatus() const override { return Master().meetingStatus; }
  void SetMeetingStatus(outlook::MeetingStatus) override { Unchangeable(); }

  std::shared_ptr<outlook::Recipients> GetRecipients() override;

  bool IsRecurring() const override;
  outlook::RecurrenceState RecurrenceState() const override;
  // The series' pattern, as Outlook gives it for an occurrence.
  std::shared_ptr<outlook::RecurrencePattern> GetRecurrencePattern() override;
  void ClearRecurrencePattern() override;

 private:
  const ItemRecord& Master() const;
  void CheckAlive() const;
  [[noreturn]] static void Unchangeable();
  // What this occurrence holds of its own: set here and not saved yet, else saved.
  OccurrenceFields OwnFields() const;

  std::shared_ptr<ItemCore> master_;
  Occurrence occurrence_;
  double startUtc_;
  double endUtc_;
  OccurrenceFields changes_;  // set on this handle, not saved yet
  bool saved_ = true;
  bool deleted_ = false;
};

}  // namespace mirelo::store
