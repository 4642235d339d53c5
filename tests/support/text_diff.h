#pragma once

#include <string>

namespace mirelo::test {

// The lines in which `actual` differs from `expected`, as a unified diff with three
// lines of context ("-" expected, "+" actual); empty when the texts are equal. Line
// ends are LF or CR LF; a line that differs in its CR alone is shown with "\r".
std::string UnifiedDiff(const std::string& expected, const std::string& actual);

}  // namespace mirelo::test
