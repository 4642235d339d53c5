#pragma once

#include <optional>
#include <string>

namespace platform {

// How the user writes dates and times: the short date pattern ("M/d/yyyy",
// "dd.MM.yyyy", ...), the time pattern ("h:mm:ss tt") and the AM/PM designators.
// Outlook reads and writes the dates of item restrictions in these.
struct DateTimeFormat {
  std::u16string shortDate;
  std::u16string time;
  std::u16string am;
  std::u16string pm;
  bool operator==(const DateTimeFormat&) const = default;
};

// The user's format (Windows: the user locale; natively en-US), or the one a test
// put in its place.
DateTimeFormat UserDateTimeFormat();
// Puts a format in place of the user's for this process; nullopt gives the user's
// back. For tests, which must not depend on the machine's locale.
void OverrideUserDateTimeFormat(std::optional<DateTimeFormat> format);

// The implementation's own answer, without the override.
DateTimeFormat SystemDateTimeFormat();

}  // namespace platform
