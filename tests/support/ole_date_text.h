#pragma once

#include <cstdio>
#include <string>

#include "engine/core/ole_date.h"

namespace mirelo::test {

// A local date of the tests' own, as an OLE date.
inline double Date(int y, int mo, int d, int h = 0, int mi = 0) {
  return *MakeOleDate(y, mo, d, h, mi);
}

// An OLE date as "2010-06-07 10:00", to the minute, as the tests compare them.
inline std::string Text(double date) {
  const auto p = SplitOleDate(date);
  if (!p) return "invalid";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", p->year, p->month, p->day,
                p->hour, p->minute);
  return buffer;
}

}  // namespace mirelo::test
