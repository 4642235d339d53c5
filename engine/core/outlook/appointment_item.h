#pragma once

#include <memory>

#include "engine/core/outlook/appointment_values.h"
#include "engine/core/outlook/item.h"
#include "engine/core/outlook/item_types.h"

namespace mirelo::outlook {

class Recipients;
class RecurrencePattern;

// An appointment as the object model shows it. Start and End are system-local OLE
// dates; the same instants are held in UTC by the named Start and End properties.
class AppointmentItem : public Item {
 public:
  virtual std::u16string Location() const = 0;
  virtual void SetLocation(const std::u16string& value) = 0;
  virtual std::u16string Resources() const = 0;
  virtual void SetResources(const std::u16string& value) = 0;
  // As Outlook holds them: names joined by the list separator and a space.
  virtual std::u16string Categories() const = 0;
  virtual void SetCategories(const std::u16string& value) = 0;

  virtual double Start() const = 0;
  virtual void SetStart(double local) = 0;  // keeps the duration, as Outlook does
  virtual double End() const = 0;
  virtual void SetEnd(double local) = 0;
  virtual int32_t Duration() const = 0;  // minutes
  virtual void SetDuration(int32_t minutes) = 0;
  virtual bool AllDayEvent() const = 0;
  virtual void SetAllDayEvent(bool value) = 0;

  virtual bool ReminderSet() const = 0;
  virtual void SetReminderSet(bool value) = 0;
  virtual int32_t ReminderMinutesBeforeStart() const = 0;
  virtual void SetReminderMinutesBeforeStart(int32_t minutes) = 0;

  virtual outlook::Sensitivity Sensitivity() const = 0;
  virtual void SetSensitivity(outlook::Sensitivity value) = 0;
  virtual outlook::Importance Importance() const = 0;
  virtual void SetImportance(outlook::Importance value) = 0;
  virtual outlook::BusyStatus BusyStatus() const = 0;
  virtual void SetBusyStatus(outlook::BusyStatus value) = 0;
  virtual outlook::MeetingStatus MeetingStatus() const = 0;
  virtual void SetMeetingStatus(outlook::MeetingStatus value) = 0;

  virtual std::shared_ptr<Recipients> GetRecipients() = 0;

  virtual bool IsRecurring() const = 0;
  virtual outlook::RecurrenceState RecurrenceState() const = 0;
  // On a plain item this makes it recurring (weekly on its start's weekday).
  virtual std::shared_ptr<RecurrencePattern> GetRecurrencePattern() = 0;
  virtual void ClearRecurrencePattern() = 0;
};

}  // namespace mirelo::outlook
