#pragma once

#include <cstdint>

namespace mirelo::outlook {

// OlItemType: what a folder holds by default and what Items.Add creates.
enum class ItemType : int32_t {
  Mail = 0,
  Appointment = 1,
  Contact = 2,
  Task = 3,
  Journal = 4,
  Note = 5,
  Post = 6,
};

// OlObjectClass of the items the engines meet.
inline constexpr int32_t kClassAppointment = 26;
inline constexpr int32_t kClassMail = 43;

// OlDefaultFolders.
inline constexpr int32_t kFolderInbox = 6;
inline constexpr int32_t kFolderCalendar = 9;

// OlRecurrenceState: what part of a series an appointment is.
enum class RecurrenceState : int32_t {
  kNotRecurring = 0,
  kMaster = 1,
  kOccurrence = 2,
  kException = 3,
};

}  // namespace mirelo::outlook
