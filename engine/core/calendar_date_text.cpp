#include "engine/core/calendar_date_text.h"

namespace mirelo {
namespace {

// Appends `value`, not negative, with zeros in front up to `width` digits, as
// "%0*d" prints it: every exported item writes several dates.
void AppendNumber(std::string& text, int value, int width) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  const auto wanted = static_cast<size_t>(width);
  if (digits.size() < wanted) text.append(wanted - digits.size(), '0');
  text.append(digits.rbegin(), digits.rend());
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
