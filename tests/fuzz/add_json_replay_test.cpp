#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/add_json_round_trip.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input the fuzzer once broke the round trip with, kept under
// tests/fixtures/fuzz/add_json/, goes round again here, as the fuzz target takes it.
TEST(AddJsonFuzzReplay, EveryKeptInputGoesRound) {
  mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
  const std::filesystem::path inputs = MIRELO_SOURCE_DIR "/tests/fixtures/fuzz/add_json";
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
    if (!entry.is_regular_file()) continue;
    mirelo::test::TempDir work;
    const std::string bytes = mirelo::test::ReadFile(entry.path());
    EXPECT_EQ(mirelo::fuzz::AddJsonRoundTripFault(bytes, work / "round"), "")
        << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
}

}  // namespace
