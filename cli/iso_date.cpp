#include "cli/iso_date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace mirelo::cli {
namespace {

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

struct OleDateParts {
  int year, month, day, hour, minute, second;
};

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr int64_t kOleEpochDays = -25569;  // 1899-12-30 from 1970-01-01

std::optional<double> MakeOleDate(int year, int month, int day, int hour = 0, int minute = 0,
                                  int second = 0) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 100 || year > 9999 || month < 1 || month > 12 || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day < 1 || day > kDays[month - 1] + (month == 2 && leap)) return std::nullopt;
  const int64_t days = DaysFromCivil(year, month, day) - kOleEpochDays;
  const double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before 1899-12-30 the fraction still counts forward from the start of the day.
  return days >= 0 ? days + fraction : days - fraction;
}

std::optional<OleDateParts> SplitOleDate(double date) {
  if (!std::isfinite(date) || std::fabs(date) > 3e6) return std::nullopt;
  const double whole = std::trunc(date);
  int64_t seconds = static_cast<int64_t>(whole) * 86400 +
                    std::llround(std::fabs(date - whole) * 86400.0);
  const int64_t z = (seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400) + kOleEpochDays;
  const int64_t second = seconds - (z - kOleEpochDays) * 86400;
  // Civil from days, the inverse of DaysFromCivil.
  const int64_t zz = z + 719468;
  const int64_t era = (zz >= 0 ? zz : zz - 146096) / 146097;
  const int64_t doe = zz - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return OleDateParts{y, m, d, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                      static_cast<int>(second % 60)};
}

}  // namespace

std::optional<IsoDate> ParseIsoDate(std::string_view text) {
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (text.size() == 10) {
    const auto date = MakeOleDate(*year, *month, *day);
    if (!date) return std::nullopt;
    return IsoDate{*date, true};
  }
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  if (text[10] != 'T' || text[13] != ':' || !hour || !minute) return std::nullopt;
  int second = 0;
  if (text.size() == 19) {
    const auto s = Digits(text, 17, 2);
    if (text[16] != ':' || !s) return std::nullopt;
    second = *s;
  }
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
