#pragma once

// File-driven tests of what ends up in a store: each input file of a fixture folder
// lies beside NAME.expected.json, the store's `mirelo list --json` after the input
// was taken in. All cases of a folder run in one test, so that a Windows test starts
// Wine once. Header-only: only the tests that link the tool's library include it.

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace mirelo::test {

struct ListingCase {
  std::string name;  // the input's file name
  std::filesystem::path input;
  std::filesystem::path expected;  // NAME.expected.json
};

// The inputs of `folder` with one of `extensions` (".json", ".ics"), in name order;
// the expected listings themselves are no inputs.
inline std::vector<ListingCase> ListingCases(const std::filesystem::path& folder,
                                             const std::vector<std::string>& extensions) {
  std::vector<ListingCase> cases;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto& path = entry.path();
    const std::string name = path.filename().string();
    if (name.ends_with(".expected.json")) continue;
    if (std::find(extensions.begin(), extensions.end(), path.extension().string()) ==
        extensions.end())
      continue;
    auto expected = path;
    expected.replace_extension(".expected.json");
    cases.push_back({name, path, expected});
  }
  std::sort(cases.begin(), cases.end(),
            [](const ListingCase& a, const ListingCase& b) { return a.name < b.name; });
  return cases;
}

// Members that differ from one run to the next: entry ids carry the store's own id.
// For either kind of JSON value, with members sorted or in the order read.
template <typename Json>
void RemoveVolatileMembers(Json& listing) {
  if (listing.is_object()) {
    listing.erase("entryId");
    for (auto& [key, value] : listing.items()) RemoveVolatileMembers(value);
  } else if (listing.is_array()) {
    for (auto& value : listing) RemoveVolatileMembers(value);
  }
}

// The store's items as `mirelo list --json` prints them, without volatile members;
// a string with the tool's message when it cannot list.
inline nlohmann::json StableListing(const std::string& store) {
  const auto listed = RunTool({"list", "--json", "--store", store});
  if (listed.status != 0) return "mirelo list failed: " + listed.err;
  auto listing = nlohmann::json::parse(listed.out, nullptr, false);
  RemoveVolatileMembers(listing);
  return listing;
}

// Empty when the two are equal; otherwise the first place where they differ, as a
// path into the listing ("[2].recurrence.exceptions[0].start") and both values.
inline std::string ListingDifference(const nlohmann::json& actual, const nlohmann::json& expected,
                                     const std::string& at = "") {
  if (actual.type() != expected.type())
    return at + ": " + actual.dump() + " instead of " + expected.dump();
  if (actual.is_array()) {
    for (size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
      const auto difference =
          ListingDifference(actual[i], expected[i], at + "[" + std::to_string(i) + "]");
      if (!difference.empty()) return difference;
    }
    if (actual.size() != expected.size())
      return at + ": " + std::to_string(actual.size()) + " entries instead of " +
             std::to_string(expected.size());
    return "";
  }
  if (actual.is_object()) {
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key)) return at + "." + key + ": missing";
      const auto difference = ListingDifference(actual[key], value, at + "." + key);
      if (!difference.empty()) return difference;
    }
    for (const auto& [key, value] : actual.items())
      if (!expected.contains(key)) return at + "." + key + ": " + value.dump() + " not expected";
    return "";
  }
  return actual == expected ? "" : at + ": " + actual.dump() + " instead of " + expected.dump();
}

}  // namespace mirelo::test
