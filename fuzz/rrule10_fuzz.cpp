// libFuzzer target: arbitrary bytes as the value of a version 1.0 RRULE.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/rrule_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault =
      mirelo::fuzz::RRuleWalkFault(mirelo::CalendarVersion::kVCalendar10,
                                   std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "RRULE 10 walk broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
