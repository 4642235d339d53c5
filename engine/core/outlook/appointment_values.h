#pragma once

#include <cstdint>

namespace mirelo::outlook {

// The closed value sets of an appointment's fields, with Outlook's numbers, which
// cross COM and sit in the store's columns.

// OlSensitivity.
enum class Sensitivity : int32_t {
  kNormal = 0,
  kPersonal = 1,
  kPrivate = 2,
  kConfidential = 3,
};

// OlImportance.
enum class Importance : int32_t {
  kLow = 0,
  kNormal = 1,
  kHigh = 2,
};

// OlBusyStatus.
enum class BusyStatus : int32_t {
  kFree = 0,
  kTentative = 1,
  kBusy = 2,
  kOutOfOffice = 3,
};

// OlMeetingStatus.
enum class MeetingStatus : int32_t {
  kNonMeeting = 0,
  kMeeting = 1,
  kReceived = 3,
  kCanceled = 5,
  kReceivedAndCanceled = 7,
};

}  // namespace mirelo::outlook
