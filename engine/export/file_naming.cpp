/*
 * Turns an item's start and subject into a file name Windows accepts. ItemFileBaseName builds the
 * raw text, MakeFileName makes any text legal and bounded, and NumberedFileName adds a counter and
 * the extension for each try. MakeFileName has to run before NumberedFileName, whose result is not
 * checked again.
 */
#include "engine/export/file_naming.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/calendar_version.h"
#include "engine/core/text_case.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

bool IsIllegal(char16_t c) {
  // Control characters cannot be typed in a name either; a subject may carry any.
  if (c < 0x20) return true;
  switch (c) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|': return true;
    default: return false;
  }
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool IsReservedDeviceName(std::u16string_view name) {
  // The stem is the text before the first dot, or the whole name when there is none, so "nul.txt"
  // counts as reserved.
  const size_t dot = name.find(u'.');
  const std::u16string_view stem = name.substr(0, dot);
  const std::u16string lower = AsciiLowerCase(stem);
  static constexpr std::array<std::u16string_view, 4> plain = {u"con", u"prn", u"aux", u"nul"};
  for (const auto reserved : plain)
    if (lower == reserved) return true;
  // Only four-letter stems match, so "com10" is not reserved here.
  return lower.size() == 4 && (lower.starts_with(u"com") || lower.starts_with(u"lpt")) &&
         lower[3] >= u'1' && lower[3] <= u'9';
}

void TrimTrailingBlanks(std::u16string& name) {
  while (!name.empty() && IsBlank(name.back())) name.pop_back();
}

}  // namespace

std::u16string FileExtension(CalendarVersion version) {
  return version == CalendarVersion::kICalendar20 ? u".ics" : u".vcs";
}

std::u16string ItemFileBaseName(OleDate start, std::u16string_view subject) {
  std::u16string name;
  if (const auto parts = SplitOleDate(start)) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", parts->year, parts->month,
                  parts->day, parts->hour, parts->minute, parts->second);
    name = platform::FromUtf8(digits);
  } else {
    // Fourteen zeros keep the digits' width when the start cannot be split.
    name = u"00000000000000";
  }
  if (!subject.empty()) {
    name += u'_';
    name += subject;
  }
  return name;
}

std::u16string MakeFileName(std::u16string_view baseName) {
  std::u16string name(baseName);
  // Only the first line break becomes " (" and ")", so "Lunch\r\nRoom 4" turns into "Lunch (Room
  // 4)". Any later CR or LF is a control character and becomes "_".
  if (const size_t lineBreak = name.find(u"\r\n"); lineBreak != std::u16string::npos) {
    name.replace(lineBreak, 2, u" (");
    name += u')';
  }
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < name.size() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
      ++i;  // a whole pair
    } else if (IsIllegal(c) || high || low) {
      // A lone surrogate has no file-system spelling in UTF-8.
      name[i] = u'_';
    }
  }
  // The name is first cut to 120 UTF-16 units, then shortened one unit at a time while the file
  // system counts more than 200.
  size_t keep = std::min(name.size(), kMaxFileBaseName);
  // Characters go one at a time, never half of a surrogate pair.
  const auto cutTo = [&](size_t length) {
    // A high surrogate left at the end loses its pair, so it goes too.
    if (length > 0 && name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF) --length;
    name.resize(length);
  };
  cutTo(keep);
  while (platform::FileNameUnits(name) > kMaxFileBaseNameUnits) cutTo(name.size() - 1);
  // Blanks are trimmed after the cut, since a cut can leave a blank at the end.
  TrimTrailingBlanks(name);
  if (name.empty()) name = u"_";
  // The third letter is always index 2, so "con.txt" becomes "co_.txt" and "COM3" becomes "CO_3".
  if (IsReservedDeviceName(name)) name[2] = u'_';
  return name;
}

std::u16string NumberedFileName(std::u16string_view name, std::u16string_view extension, int n) {
  std::u16string file(name);
  // With n 0 the name stays plain, and with n 2 "name" becomes "name(2).ics".
  if (n > 0) file += u"(" + platform::FromUtf8(std::to_string(n)) + u")";
  file += extension;
  return file;
}

}  // namespace mirelo
