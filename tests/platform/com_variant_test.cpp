/*
 * Checks ComVariant as the owner of one VARIANT. Text and numbers round-trip, a copy duplicates
 * the content and a move leaves VT_EMPTY behind. An interface inside is referenced once for each
 * holder. Put clears the old value before a call fills it, and Detach hands a VARIANT to the
 * caller, who must clear it.
 */
#include "platform/win32/com_variant.h"

#include <gtest/gtest.h>

#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"
#include "tests/platform/counted_com_object.h"

namespace {

using mirelo::test::CountedComObject;
using mirelo::test::ICounted;
using platform::Bstr;
using platform::ComPtr;
using platform::ComVariant;

// VariantChangeType leaves its source alone; MinGW's declaration lacks the const.
VARIANT* Source(const ComVariant& variant) { return const_cast<VARIANT*>(&variant.Get()); }

TEST(ComVariant, TextAndNumbersRoundTrip) {
  const ComVariant text(u"Zürich \U0001F4C5");
  ASSERT_EQ(text.Type(), VT_BSTR);
  EXPECT_EQ(Bstr::TextOf(text.Get().bstrVal), u"Zürich \U0001F4C5");

  const ComVariant number(int32_t{-7});
  ASSERT_EQ(number.Type(), VT_I4);
  EXPECT_EQ(number.Get().lVal, -7);

  EXPECT_EQ(ComVariant().Type(), VT_EMPTY);
}

TEST(ComVariant, ACopyIsDeepAndAMoveLeavesNothingBehind) {
  ComVariant original(u"text");
  const ComVariant copy = original;
  ASSERT_EQ(copy.Type(), VT_BSTR);
  // A deep copy allocates its own BSTR, so the pointers differ while the text matches; copy
  // assignment does the same.
  EXPECT_NE(copy.Get().bstrVal, original.Get().bstrVal);
  EXPECT_EQ(Bstr::TextOf(copy.Get().bstrVal), u"text");

  const BSTR raw = original.Get().bstrVal;
  // The move takes the same BSTR pointer and leaves the source VT_EMPTY.
  ComVariant moved = std::move(original);
  EXPECT_EQ(original.Type(), VT_EMPTY);
  EXPECT_EQ(moved.Get().bstrVal, raw);

  moved = copy;
  EXPECT_NE(moved.Get().bstrVal, copy.Get().bstrVal);
  EXPECT_EQ(Bstr::TextOf(moved.Get().bstrVal), u"text");
}

// A variant that holds an interface holds a reference: copies add one, clearing
// and destruction give each back once.
TEST(ComVariant, AnInterfaceInsideIsReferencedAndReleasedOnce) {
  CountedComObject object;
  {
    auto owner = ComPtr<ICounted>::Attach(&object);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_UNKNOWN;
    // Detach moves the creator's reference into the raw VARIANT, and Attach takes it over without
    // an AddRef, so the count stays at 1.
    value.punkVal = owner.Detach();
    ComVariant held = ComVariant::Attach(value);
    EXPECT_EQ(object.references, 1);
    {
      const ComVariant copy = held;
      EXPECT_EQ(object.references, 2);
      ComVariant moved = std::move(held);
      // The copy added a reference; the move only passed held's reference on, so the count stays
      // at 2.
      EXPECT_EQ(object.references, 2);
      // Filling as an out parameter first clears what was held.
      ASSERT_EQ(VariantChangeType(moved.Put(), Source(copy), 0, VT_UNKNOWN), S_OK);
      // Put released moved's reference, 2 down to 1, and the conversion from copy added one back.
      EXPECT_EQ(object.references, 2);
    }
    // Leaving the scope releases copy and moved once each; held was emptied by the move and gives
    // nothing back.
    EXPECT_EQ(object.references, 0);
  }
  EXPECT_EQ(object.references, 0);
  EXPECT_EQ(object.releases, object.addRefs + 1);
}

TEST(ComVariant, AnOutParameterIsFilledAndADetachedValueIsTheCallersToClear) {
  const ComVariant number(int32_t{42});
  ComVariant text;
  ASSERT_EQ(VariantChangeType(text.Put(), Source(number), 0, VT_BSTR), S_OK);
  // The VT_I4 value 42 comes back converted into a BSTR holding "42".
  ASSERT_EQ(text.Type(), VT_BSTR);
  EXPECT_EQ(Bstr::TextOf(text.Get().bstrVal), u"42");

  // After Detach the wrapper is VT_EMPTY and the BSTR belongs to the caller, so VariantClear must
  // free it.
  VARIANT detached = text.Detach();
  EXPECT_EQ(text.Type(), VT_EMPTY);
  EXPECT_EQ(Bstr::TextOf(detached.bstrVal), u"42");
  EXPECT_EQ(VariantClear(&detached), S_OK);
}

}  // namespace
