/*
 * Reads zone names from a tab-separated zone table and keeps only names that can be joined below a
 * zone directory. ParseZoneTable splits the text into lines, drops blank and '#' lines and takes
 * each line's third field; IsSafeZoneName then admits only letters, digits and "/_-+." and refuses
 * empty, "." and ".." components.
 */
#include "platform/posix/zone_table.h"

#include <cctype>

namespace platform::posix {

bool IsSafeZoneName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' &&
        c != '+' && c != '.')
      return false;
  }
  // No component may be "." or "..".
  size_t start = 0;
  // The <= lets the part after the last '/' be checked too; since the name neither starts nor ends
  // with '/', an empty part here can only come from "//".
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const auto part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::vector<std::string> ParseZoneTable(std::string_view contents) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    start = end + 1;
    // Lines ending in CRLF lose their '\r' before they are examined.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const size_t firstTab = line.find('\t');
    // A line with fewer than three fields is skipped without complaint.
    if (firstTab == std::string_view::npos) continue;
    const size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos) continue;
    const size_t thirdTab = line.find('\t', secondTab + 1);
    const auto name =
        line.substr(secondTab + 1, thirdTab == std::string_view::npos ? std::string_view::npos
                                                                      : thirdTab - secondTab - 1);
    if (IsSafeZoneName(name)) names.emplace_back(name);
  }
  return names;
}

}  // namespace platform::posix
