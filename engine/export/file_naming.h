#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/calendar_version.h"
#include "engine/core/ole_date.h"

namespace mirelo {

// The longest base name given to a file, in UTF-16 units. Subjects can be of any
// length; the name, its number and extension must still fit the folder's path into
// the 260 characters Windows programs expect.
inline constexpr size_t kMaxFileBaseName = 120;
// The same bound in the file system's own unit (platform::FileNameUnits): a name of
// 255 units at most must still take a number and the extension.
inline constexpr size_t kMaxFileBaseNameUnits = 200;

// ".ics" for iCalendar 2.0, ".vcs" for vCalendar 1.0.
std::u16string FileExtension(CalendarVersion version);

// The base name of an item's own file: its local start as 14 digits
// (yyyymmddHHMMSS) and, when the subject is not empty, "_" and the subject.
std::u16string ItemFileBaseName(OleDate start, std::u16string_view subject);

// A legal, bounded file name from any text: the first line break becomes " (" with
// ")" appended, characters that Windows refuses in names become "_", trailing white
// space goes, and a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9; alone
// or before a ".") gets its third letter replaced by "_".
std::u16string MakeFileName(std::u16string_view baseName);

// The n-th candidate for a name: name + extension, then name + "(n)" + extension.
std::u16string NumberedFileName(std::u16string_view name, std::u16string_view extension, int n);

}  // namespace mirelo
