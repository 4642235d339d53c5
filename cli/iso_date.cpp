/*
 * Parses and formats ISO 8601 local times as OLE dates. ParseIsoDate accepts exactly three
 * fixed-width shapes and leaves the check of field values to MakeOleDate. The formatters split an
 * OLE date back into fields and print them zero-padded, returning an empty string when the date
 * cannot be split.
 */
#include "cli/iso_date.h"

#include <cstdio>

#include "engine/core/ole_date.h"

namespace mirelo::cli {
namespace {

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  // A field that would run past the end of the text fails.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<IsoDate> ParseIsoDate(std::string_view text) {
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  // By the time the separators are tested, the day has been read, so the text has at least 10
  // characters and text[4] and text[7] are in range.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (text.size() == 10) {
    const auto date = MakeOleDate(*year, *month, *day);
    if (!date) return std::nullopt;
    return IsoDate{*date, true};
  }
  // Length 16 (2010-03-04T09:30) and length 19 (with :ss) are the only time forms; no fraction or
  // zone suffix is accepted.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  if (text[10] != 'T' || text[13] != ':' || !hour || !minute) return std::nullopt;
  int second = 0;
  if (text.size() == 19) {
    const auto s = Digits(text, 17, 2);
    if (text[16] != ':' || !s) return std::nullopt;
    second = *s;
  }
  // Field values are not range-checked here: a null result from MakeOleDate is what rejects the
  // text.
  const auto date = MakeOleDate(*year, *month, *day, *hour, *minute, second);
  if (!date) return std::nullopt;
  return IsoDate{*date, false};
}

std::string FormatIsoDateTime(double date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts->year, parts->month,
                parts->day, parts->hour, parts->minute, parts->second);
  return text;
}

std::string FormatIsoDate(double date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return "";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts->year, parts->month, parts->day);
  return text;
}

}  // namespace mirelo::cli
