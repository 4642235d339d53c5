/*
 * Checks that bytes go into a one-dimensional VT_UI1 SAFEARRAY variant and come back unchanged.
 * BytesOfVariant also follows by-reference variants to that array. It gives nothing for other
 * types and for arrays of more than one dimension.
 */
#include "platform/win32/byte_array.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ByteArrayVariant;
using platform::BytesOfVariant;
using platform::ComVariant;
using platform::SafeArray;

TEST(ByteArray, BytesRoundTripThroughAVariant) {
  // The cases cover empty input, zero and high bytes, and 70000 bytes, more than a 16-bit count
  // can hold.
  for (const std::string& bytes :
       {std::string(), std::string("\x00", 1), std::string("\x00\x7F\x80\xFF", 4),
        std::string(70000, '\xA5')}) {
    SCOPED_TRACE(bytes.size());
    const ComVariant value = ByteArrayVariant(bytes);
    ASSERT_EQ(value.Type(), VT_ARRAY | VT_UI1);
    EXPECT_EQ(SafeArrayGetDim(value.Get().parray), 1u);
    EXPECT_EQ(BytesOfVariant(value.Get()), bytes);
  }
}

TEST(ByteArray, BytesAreFoundBehindAReference) {
  ComVariant value = ByteArrayVariant("abc");
  VARIANT byArray;
  VariantInit(&byArray);
  byArray.vt = VT_BYREF | VT_ARRAY | VT_UI1;
  // The by-reference variant only borrows the array's pointer, so value stays its owner; the
  // const_cast exists because Get returns a const VARIANT.
  byArray.pparray = &const_cast<VARIANT&>(value.Get()).parray;
  EXPECT_EQ(BytesOfVariant(byArray), "abc");
  VARIANT byVariant;
  VariantInit(&byVariant);
  // A reference to a whole variant is followed as well.
  byVariant.vt = VT_BYREF | VT_VARIANT;
  byVariant.pvarVal = const_cast<VARIANT*>(&value.Get());
  EXPECT_EQ(BytesOfVariant(byVariant), "abc");
}

TEST(ByteArray, OtherValuesHaveNoBytes) {
  EXPECT_FALSE(BytesOfVariant(ComVariant().Get()));
  EXPECT_FALSE(BytesOfVariant(ComVariant(u"00FF").Get()));
  EXPECT_FALSE(BytesOfVariant(ComVariant(int32_t{255}).Get()));

  // An array of bytes in two dimensions is not a byte array.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  // The SafeArray wrapper owns the 2 by 2 array, and the raw variant only borrows it, so the
  // variant is not cleared.
  SafeArray square(SafeArrayCreate(VT_UI1, 2, bounds));
  ASSERT_TRUE(square);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_UI1;
  value.parray = square.Get();
  EXPECT_FALSE(BytesOfVariant(value));
}

}  // namespace
