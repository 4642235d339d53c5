#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/calendar_lexer_walk.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input kept under tests/fixtures/fuzz/calendar_lexer/ is walked again here, as
// the fuzz target walks it.
TEST(CalendarLexerFuzzReplay, EveryKeptInputIsWalked) {
  const std::filesystem::path inputs = MIRELO_SOURCE_DIR "/tests/fixtures/fuzz/calendar_lexer";
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = mirelo::test::ReadFile(entry.path());
    EXPECT_EQ(mirelo::fuzz::CalendarLexerWalkFault(bytes), "") << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
}

}  // namespace
