#include "engine/core/calendar_date_text.h"

#include <limits>

namespace mirelo {
namespace {

// Appends `value`, not negative, with zeros in front up to `width` digits, as
// "%0*d" prints it: every exported item writes several dates.
void AppendNumber(std::string& text, int value, int width) {
  char digits[std::numeric_limits<int>::digits10 + 1];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < static_cast<int>(sizeof digits));
  for (int i = count; i < width; ++i) text += '0';
  while (count > 0) text += digits[--count];
}

void AppendDate(std::string& text, const OleDateParts& parts) {
  AppendNumber(text, parts.year, 4);
  AppendNumber(text, parts.month, 2);
  AppendNumber(text, parts.day, 2);
}

}  // namespace

std::optional<std::string> FormatDateTime(OleDate date, bool utc) {
  const auto parts = SplitOleDate(date);
  if (!parts) return std::nullopt;
  std::string text;
  text.reserve(16);
  AppendDate(text, *parts);
  text += 'T';
  AppendNumber(text, parts->hour, 2);
  AppendNumber(text, parts->minute, 2);
  AppendNumber(text, parts->second, 2);
  if (utc) text += 'Z';
  return text;
}

std::optional<std::string> FormatDate(OleDate date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return std::nullopt;
  std::string text;
  AppendDate(text, *parts);
  return text;
}

}  // namespace mirelo
