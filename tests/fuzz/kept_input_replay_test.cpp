#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "fuzz/calendar_lexer_walk.h"
#include "fuzz/calendar_parse_walk.h"
#include "fuzz/lang_value_walk.h"
#include "fuzz/packed_item_walk.h"
#include "fuzz/registry_script_walk.h"
#include "fuzz/rrule_walk.h"
#include "tests/support/temp_dir.h"

namespace {

// Every input kept under tests/fixtures/fuzz/TARGET/ is read again here, as the
// fuzz target of that name reads it. (add_json goes round a store: its own test.)
TEST(FuzzReplay, EveryKeptInputIsReadAsItsTargetReadsIt) {
  struct Target {
    const char* folder;
    std::function<std::string(std::string_view)> fault;
  };
  const Target targets[] = {
      {"calendar_lexer", mirelo::fuzz::CalendarLexerWalkFault},
      {"calendar_parse", mirelo::fuzz::CalendarParseFault},
      {"rrule10",
       [](std::string_view bytes) {
         return mirelo::fuzz::RRuleWalkFault(mirelo::CalendarVersion::kVCalendar10, bytes);
       }},
      {"rrule20",
       [](std::string_view bytes) {
         return mirelo::fuzz::RRuleWalkFault(mirelo::CalendarVersion::kICalendar20, bytes);
       }},
      {"packed_item", mirelo::fuzz::PackedItemWalkFault},
      {"registry_script", mirelo::fuzz::RegistryScriptWalkFault},
      {"lang_value", mirelo::fuzz::LangValueWalkFault},
  };
  for (const auto& target : targets) {
    const std::filesystem::path inputs =
        std::filesystem::path(MIRELO_SOURCE_DIR) / "tests" / "fixtures" / "fuzz" / target.folder;
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(target.fault(mirelo::test::ReadFile(entry.path())), "")
          << target.folder << "/" << entry.path().filename().string();
      ++replayed;
    }
    EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
  }
}

}  // namespace
