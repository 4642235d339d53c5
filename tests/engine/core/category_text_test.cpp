/*
 * Checks two text helpers: splitting a category list, which trims each name and stops at the first
 * empty one, and upper-casing Latin, Greek and Cyrillic letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/category_list.h"
#include "engine/core/text_case.h"

namespace {

TEST(CategoryText, SplitStopsAtTheFirstEmptyName) {
  EXPECT_EQ(mirelo::SplitCategories(u" Work ;Home;; Later", u";"),
            (std::vector<std::u16string>{u"Work", u"Home"}));
  // An empty separator leaves the whole text as a single name.
  EXPECT_EQ(mirelo::SplitCategories(u"Work, Home", u""),
            std::vector<std::u16string>{u"Work, Home"});
}

TEST(CategoryText, UpperCaseCoversLatinGreekAndCyrillic) {
  EXPECT_EQ(mirelo::UpperCase(u"straße Émile дом ёж αβγ"), u"STRAßE ÉMILE ДОМ ЁЖ ΑΒΓ");
}

}  // namespace
