#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirelo::cli {

// ISO 8601 local times as the tool's JSON writes them: "2010-03-04T09:30:00"
// (seconds optional on input) and dates "2010-03-04" (midnight).
struct IsoDate {
  double date = 0;  // OLE automation date
  bool dateOnly = false;
};

std::optional<IsoDate> ParseIsoDate(std::string_view text);
std::string FormatIsoDateTime(double date);
std::string FormatIsoDate(double date);

}  // namespace mirelo::cli
