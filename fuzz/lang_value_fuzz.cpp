// libFuzzer target: arbitrary bytes as a value of a language file.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/lang_value_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault =
      mirelo::fuzz::LangValueWalkFault(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "language value walk broken: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
