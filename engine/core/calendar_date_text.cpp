#include "engine/core/calendar_date_text.h"

#include <cstdio>

namespace mirelo {

std::optional<std::string> FormatDateTime(OleDate date, bool utc) {
  const auto parts = SplitOleDate(date);
  if (!parts) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%s", parts->year, parts->month,
                parts->day, parts->hour, parts->minute, parts->second, utc ? "Z" : "");
  return std::string(text);
}

std::optional<std::string> FormatDate(OleDate date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", parts->year, parts->month, parts->day);
  return std::string(text);
}

}  // namespace mirelo
