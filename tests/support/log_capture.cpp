/*
 * Points MIRELO_LOG at a file in the capture's own temporary folder and parses that file into
 * tab-separated records.
 */
#include "tests/support/log_capture.h"

#include <sstream>

namespace mirelo::test {

LogCapture::LogCapture() : file_(dir_ / "mirelo.log"), environment_("MIRELO_LOG", file_.string()) {}

std::string LogCapture::Raw() const { return ReadFile(file_); }

std::vector<LogRecord> LogCapture::Records() const {
  std::vector<LogRecord> records;
  std::istringstream lines(Raw());
  std::string line;
  while (std::getline(lines, line)) {
    LogRecord record;
    std::string* fields[] = {&record.time,   &record.level, &record.detail,
                             &record.source, &record.code,  &record.text};
    size_t start = 0;
    // Splits a line at its first five tabs. A line with fewer tabs fills only the leading fields:
    // "t\tINFO\tx" sets time, level and detail and leaves the rest empty.
    for (size_t i = 0; i < 6; ++i) {
      // The text is last and may itself hold tabs.
      const size_t tab = i < 5 ? line.find('\t', start) : std::string::npos;
      *fields[i] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace mirelo::test
