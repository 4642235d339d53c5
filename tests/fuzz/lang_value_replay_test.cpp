#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/lang_value_walk.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input kept under tests/fixtures/fuzz/lang_value/ is read again here, as
// the fuzz target reads it.
TEST(LangValueFuzzReplay, EveryKeptInputIsRead) {
  const std::filesystem::path inputs =
      std::filesystem::path(MIRELO_SOURCE_DIR) / "tests" / "fixtures" / "fuzz" / "lang_value";
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(mirelo::fuzz::LangValueWalkFault(mirelo::test::ReadFile(entry.path())), "")
        << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
}

}  // namespace
