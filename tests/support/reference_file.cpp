/*
 * Compares a test's text with a reference file, or writes that file instead when updating is
 * switched on through the environment.
 */
#include "tests/support/reference_file.h"

#include <iostream>

#include "platform/environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

namespace mirelo::test {

bool UpdatingReferences() {
  const auto value = platform::EnvironmentValue(kUpdateReferencesVariable);
  // Any non-empty value other than "0" switches updating on: "1" or "yes" do, while unset, empty
  // or "0" do not.
  return value && !value->empty() && *value != "0";
}

std::string ReferenceDifference(const std::filesystem::path& reference, const std::string& actual) {
  const bool exists = std::filesystem::exists(reference);
  const std::string expected = exists ? ReadFile(reference) : std::string();
  // A matching reference is left untouched even while updating, so only changed or missing files
  // are written and reported.
  if (exists && expected == actual) return "";
  if (UpdatingReferences()) {
    WriteFile(reference, actual);
    std::cout << (exists ? "rewrote " : "wrote ") << reference.string() << "\n";
    return "";
  }
  // A missing reference is reported even when the actual text is empty, since an absent file never
  // counts as equal.
  if (!exists)
    return reference.string() + " is missing; write it with " + kUpdateReferencesVariable +
           "=1 and check it";
  return reference.string() + " differs (-reference +today; " + kUpdateReferencesVariable +
         "=1 writes today's):\n" + UnifiedDiff(expected, actual);
}

}  // namespace mirelo::test
