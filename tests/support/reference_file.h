#pragma once

#include <filesystem>
#include <string>

namespace mirelo::test {

// The environment variable that turns the comparison with reference files into their
// writing: `MIRELO_UPDATE_REFERENCES=1 ctest --preset native -R golden` writes every
// reference from what the code does today. Check each written file before it is
// committed: a reference is right only when an independent reader agrees with it.
inline constexpr const char* kUpdateReferencesVariable = "MIRELO_UPDATE_REFERENCES";

// Whether the references are to be written rather than compared.
bool UpdatingReferences();

// Empty when `reference` holds `actual` byte for byte; otherwise which file differs
// and a diff of it ("-" the reference, "+" today's text). While references are
// updated, a file that differs or is missing is written instead and the answer is
// empty.
std::string ReferenceDifference(const std::filesystem::path& reference, const std::string& actual);

}  // namespace mirelo::test
