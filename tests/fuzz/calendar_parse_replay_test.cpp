#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/calendar_parse_walk.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input kept under tests/fixtures/fuzz/calendar_parse/ is parsed again here, as
// the fuzz target parses it.
TEST(CalendarParseFuzzReplay, EveryKeptInputIsParsed) {
  const std::filesystem::path inputs = MIRELO_SOURCE_DIR "/tests/fixtures/fuzz/calendar_parse";
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_EQ(mirelo::fuzz::CalendarParseFault(mirelo::test::ReadFile(entry.path())), "")
        << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
}

}  // namespace
