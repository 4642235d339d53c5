// libFuzzer target: arbitrary bytes as a calendar file, read and walked property by
// property with the content-line lexer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/calendar_lexer_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = mirelo::fuzz::CalendarLexerWalkFault(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "lexer walk broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
