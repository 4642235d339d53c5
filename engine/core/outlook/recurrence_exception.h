#pragma once

#include <memory>

namespace mirelo::outlook {

class AppointmentItem;

class RecurrenceException {
 public:
  virtual ~RecurrenceException() = default;
  virtual bool Deleted() const = 0;
  // The occurrence's scheduled start (local) before it was moved or deleted.
  virtual double OriginalDate() const = 0;
  // The moved occurrence with its new Start and End; fails for a deleted one.
  virtual std::shared_ptr<AppointmentItem> GetAppointmentItem() = 0;
};

}  // namespace mirelo::outlook
