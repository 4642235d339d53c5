/*
 * Checks the owning BSTR wrapper. Text round-trips with its exact length, a null string reads as
 * empty, a move hands the pointer over, and Put lets a system call allocate into the wrapper.
 * Release gives the string to the caller, who must free it.
 */
#include "platform/win32/bstr.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using platform::Bstr;

// Copying would leave two owners freeing the same string, so only moves are allowed.
static_assert(!std::is_copy_constructible_v<Bstr>, "a BSTR has one owner");

TEST(Bstr, TextRoundTripsWholeAndNullReadsAsEmpty) {
  const std::u16string cases[] = {
      u"", u"Zürich", std::u16string(u"zero\0inside", 11),
      u"\U0001F4C5 calendar",  // beyond the first plane: a surrogate pair
  };
  for (const auto& text : cases) {
    const Bstr owned = Bstr::FromText(text);
    ASSERT_TRUE(owned);
    // SysStringLen counts UTF-16 units, so an embedded zero is kept and the emoji counts as two.
    EXPECT_EQ(SysStringLen(owned.Get()), text.size());
    EXPECT_EQ(owned.Text(), text);
    EXPECT_EQ(Bstr::TextOf(owned.Get()), text);
  }
  EXPECT_EQ(Bstr().Text(), u"");
  EXPECT_EQ(Bstr::TextOf(nullptr), u"");
}

TEST(Bstr, AMoveHandsTheStringOnAndAnOutParameterIsFilled) {
  Bstr first = Bstr::FromText(u"one");
  const BSTR raw = first.Get();
  Bstr second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(second.Get(), raw);

  // A system call that allocates the string for us, filled twice.
  ASSERT_EQ(VarBstrFromI4(1234, LOCALE_INVARIANT, 0, second.Put()), S_OK);
  EXPECT_EQ(second.Text(), u"1234");
  // Put must free "1234" before the second call fills the wrapper again; the text check after it
  // shows the new value.
  ASSERT_EQ(VarBstrFromI4(-5, LOCALE_INVARIANT, 0, second.Put()), S_OK);
  EXPECT_EQ(second.Text(), u"-5");

  // After Release the wrapper is empty and the string belongs to the caller, which frees it by
  // hand.
  const BSTR released = second.Release();
  EXPECT_FALSE(second);
  EXPECT_EQ(Bstr::TextOf(released), u"-5");
  SysFreeString(released);
}

}  // namespace
