/*
 * Checks the add command against fixture files. Each input is added to a fresh store, and that
 * store's stable listing is compared with the expected JSON beside the input. The list output is
 * then added to a second store and compared with the same expectation, so a listing round-trips
 * through add. ListingDifference, tested on its own below, reports where two listings differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/listing_fixtures.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::ReadFile;
using mirelo::test::TempDir;

std::filesystem::path FixtureFolder() {
#ifdef _WIN32
  // On Windows the source folder is reached through drive Z:.
  return std::filesystem::path(std::string("Z:") + MIRELO_SOURCE_DIR "/tests/fixtures/add");
#else
  return MIRELO_SOURCE_DIR "/tests/fixtures/add";
#endif
}

// Each file of tests/fixtures/add, added to an empty store, lists as its
// NAME.expected.json says: what is refused is left out, what is kept is whole; and
// that listing, added to another store, lists the same again.
TEST(AddFixtures, EachFileListsAsExpected) {
  const auto cases = mirelo::test::ListingCases(FixtureFolder(), {".json"});
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    TempDir dir;
    const std::string store = (dir / "store.mirelo").string();
    // The exit status of this add is not checked; the listing comparison decides the case.
    mirelo::test::RunTool({"add", "--json", c.input.string(), "--store", store});
    ASSERT_TRUE(std::filesystem::exists(c.expected)) << c.name << ": no " << c.expected;
    const auto expected = nlohmann::json::parse(ReadFile(c.expected), nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << c.expected << " is no JSON";
    EXPECT_EQ(mirelo::test::ListingDifference(mirelo::test::StableListing(store), expected), "")
        << c.name;

    const auto listed = mirelo::test::RunTool({"list", "--json", "--store", store});
    // The second store is filled from the tool's own list output, not from the fixture.
    mirelo::test::WriteFile(dir / "listed.json", listed.out);
    const std::string again = (dir / "again.mirelo").string();
    const auto added =
        mirelo::test::RunTool({"add", "--json", (dir / "listed.json").string(), "--store", again});
    EXPECT_EQ(added.status, 0) << c.name << ": " << added.err;
    EXPECT_EQ(mirelo::test::ListingDifference(mirelo::test::StableListing(again), expected), "")
        << c.name << ", listed and added again";
  }
}

TEST(AddFixtures, ADifferenceIsShownWhereItIs) {
  // The first argument is the actual listing and the second the expected one. The path names the
  // differing field, here [0].recurrence.exceptions[0].start.
  const auto listing = nlohmann::json::parse(
      R"([{"subject":"A","recurrence":{"exceptions":[{"start":"2010-03-04T09:00:00"}]}}])");
  auto other = listing;
  other[0]["recurrence"]["exceptions"][0]["start"] = "2010-03-04T10:00:00";
  EXPECT_EQ(mirelo::test::ListingDifference(listing, listing), "");
  EXPECT_EQ(mirelo::test::ListingDifference(other, listing),
            "[0].recurrence.exceptions[0].start: \"2010-03-04T10:00:00\" instead of "
            "\"2010-03-04T09:00:00\"");
  other = listing;
  // Differing lengths are reported at the root, so the path before the colon is empty.
  other.push_back(listing[0]);
  EXPECT_EQ(mirelo::test::ListingDifference(other, listing), ": 2 entries instead of 1");
}

}  // namespace
