#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/rrule_walk.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input kept under tests/fixtures/fuzz/rrule10/ and rrule20/ is read again
// here by the parser of its version, as the fuzz targets read it.
TEST(RRuleFuzzReplay, EveryKeptInputIsRead) {
  for (const int32_t version : {10, 20}) {
    const std::filesystem::path inputs = std::filesystem::path(MIRELO_SOURCE_DIR) / "tests" /
                                         "fixtures" / "fuzz" / ("rrule" + std::to_string(version));
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
      if (!entry.is_regular_file()) continue;
      const std::string bytes = mirelo::test::ReadFile(entry.path());
      EXPECT_EQ(mirelo::fuzz::RRuleWalkFault(version, bytes), "") << entry.path().filename();
      ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
  }
}

}  // namespace
