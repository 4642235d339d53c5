#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/add_json_round_trip.h"
#include "fuzz/calendar_lexer_walk.h"
#include "fuzz/calendar_parse_walk.h"
#include "fuzz/lang_value_walk.h"
#include "fuzz/packed_item_walk.h"
#include "fuzz/registry_script_walk.h"
#include "fuzz/rrule_walk.h"
#include "tests/support/environment.h"
#include "tests/support/temp_dir.h"

namespace {

const std::filesystem::path kSource = MIRELO_SOURCE_DIR;

// The targets of fuzz/targets.txt, the list CMake builds and tools/fuzz runs.
std::vector<std::string> ListedTargets() {
  std::vector<std::string> names;
  std::istringstream lines(mirelo::test::ReadFile(kSource / "fuzz" / "targets.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    names.push_back(line.substr(0, line.find_first_of(" \t")));
  }
  return names;
}

// What each target does with its bytes, as its NAME_fuzz.cpp does it: the first broken
// promise, or an empty text.
const std::map<std::string, std::function<std::string(std::string_view)>>& Replays() {
  static const std::map<std::string, std::function<std::string(std::string_view)>> replays = {
      {"add_json",
       [](std::string_view bytes) {
         // The round trip goes through a store of its own, in the zone the target
         // fixes.
         mirelo::test::ScopedEnvironment tz("TZ", "Europe/Berlin");
         mirelo::test::TempDir work;
         return mirelo::fuzz::AddJsonRoundTripFault(bytes, work / "round");
       }},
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
  return replays;
}

// Every input kept under tests/fixtures/fuzz/TARGET/ is read again here, as the
// fuzz target of that name reads it, for every target the list names.
TEST(FuzzReplay, EveryKeptInputIsReadAsItsTargetReadsIt) {
  const auto targets = ListedTargets();
  ASSERT_FALSE(targets.empty()) << "no targets in fuzz/targets.txt";
  for (const auto& target : targets) {
    const auto replay = Replays().find(target);
    if (replay == Replays().end()) {
      ADD_FAILURE() << "fuzz/targets.txt names " << target << ", which no replay here reads";
      continue;
    }
    const auto inputs = kSource / "tests" / "fixtures" / "fuzz" / target;
    size_t replayed = 0;
    if (std::filesystem::is_directory(inputs)) {
      for (const auto& entry : std::filesystem::directory_iterator(inputs)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(replay->second(mirelo::test::ReadFile(entry.path())), "")
            << target << "/" << entry.path().filename().string();
        ++replayed;
      }
    }
    EXPECT_GT(replayed, 0u) << "no inputs under " << inputs;
  }
  // A replay without its target in the list is a target CMake no longer builds.
  for (const auto& [name, replay] : Replays())
    EXPECT_NE(std::find(targets.begin(), targets.end(), name), targets.end())
        << name << " is replayed here but not listed in fuzz/targets.txt";
}

}  // namespace
