#include "store/subject_fold.h"

#include <gtest/gtest.h>

#include "platform/utf.h"

namespace {

using mirelo::store::FoldSubject;
using mirelo::store::FoldSubjectUtf8;

// The index folds UTF-8 and restrictions fold UTF-16: a subject they fold apart
// would be missed by every look-up that goes through the index.
TEST(SubjectFold, UtfEightAndUtfSixteenFoldAlike) {
  std::u16string every;
  for (char32_t c = 1; c < 0x800; ++c) every += static_cast<char16_t>(c);
  every += u"€😀漢字";
  EXPECT_EQ(FoldSubjectUtf8(platform::ToUtf8(every)), platform::ToUtf8(FoldSubject(every)));

  const struct {
    const char16_t* text;
    const char16_t* folded;
  } cases[] = {
      {u"Übergabe à Zürich", u"ÜBERGABE À ZÜRICH"},
      {u"÷ ÿ ß", u"÷ ÿ ß"},  // no capital in Latin-1
      {u"straße", u"STRAßE"},
      {u"ёлка", u"ёлка"},  // other scripts as they are
  };
  for (const auto& c : cases) EXPECT_EQ(FoldSubject(c.text), c.folded);
}

}  // namespace
