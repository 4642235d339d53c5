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

// OlRecurrenceState.
inline constexpr int32_t kRecurrenceNotRecurring = 0;
inline constexpr int32_t kRecurrenceMaster = 1;
inline constexpr int32_t kRecurrenceOccurrence = 2;
inline constexpr int32_t kRecurrenceException = 3;

}  // namespace mirelo::outlook
