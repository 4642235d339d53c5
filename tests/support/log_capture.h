#pragma once

#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace mirelo::test {

// One line of the support library's log, split into its six fields.
struct LogRecord {
  std::string time, level, detail, source, code, text;
};

// Points the support library's log at a fresh file for the life of the object.
class LogCapture {
 public:
  LogCapture();
  std::vector<LogRecord> Records() const;
  std::string Raw() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  TempDir dir_;
  std::filesystem::path file_;
  ScopedEnvironment environment_;
};

}  // namespace mirelo::test
