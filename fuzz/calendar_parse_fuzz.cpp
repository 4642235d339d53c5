// libFuzzer target: arbitrary bytes as a calendar file, parsed into event records as
// the import parses them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/calendar_parse_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The parser logs what it meets; millions of inputs must not fill a log file.
  setenv("MIRELO_LOG", "/dev/null", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault =
      mirelo::fuzz::CalendarParseFault(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "calendar parse broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
