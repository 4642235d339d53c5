/*
 * Checks small Outlook helpers, each on its own. Guid parses and prints the braced text form.
 * Variant and Require report misuse by throwing ComError with a status code. The property tag
 * functions pack an id and a type into one 32-bit value.
 */
#include <gtest/gtest.h>

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/guid.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/variant.h"

namespace {

using namespace mirelo::outlook;

// Braces are optional and hex digits may be in either case; every valid spelling must parse to
// kPsetidAppointment. A last group one digit short or long, another separator, a non-hex digit or
// the empty string is refused.
TEST(OutlookGuid, ParsesAndPrintsTheRegistryForm) {
  EXPECT_EQ(kPsetidMeeting.ToString(), "{6ED8DA90-450B-101B-98DA-00AA003F1305}");
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"{00062002-0000-0000-C000-000000000046}", true},
      {"00062002-0000-0000-c000-000000000046", true},
      {"{00062002-0000-0000-C000-00000000004}", false},
      {"{00062002-0000-0000-C000-0000000000460}", false},
      {"{00062002+0000-0000-C000-000000000046}", false},
      {"{0006200G-0000-0000-C000-000000000046}", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto parsed = Guid::Parse(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    if (parsed) {
      EXPECT_EQ(*parsed, kPsetidAppointment) << c.text;
    }
  }
}

TEST(OutlookVariant, WrongKindIsATypeMismatch) {
  const Variant date = Variant::Date(40241.5);
  EXPECT_DOUBLE_EQ(date.AsDate(), 40241.5);
  // A try block instead of EXPECT_THROW, so that the status carried by the ComError can be
  // compared too.
  try {
    date.AsBytes();
    FAIL() << "no error";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Status(), kDispTypeMismatch);
  }
  EXPECT_THROW(Variant().AsLong(), ComError);
  // Equality compares the kind as well as the value, so a long 1 and a boolean true differ.
  EXPECT_NE(Variant::Long(1), Variant::Bool(true));
}

// Require on an empty shared_ptr must throw a ComError with status kEPointer; FAIL marks the case
// where it returns normally.
TEST(OutlookSeam, NullRedemptionObjectIsEPointer) {
  std::shared_ptr<int> missing;
  try {
    Require(missing);
    FAIL() << "no error";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Status(), kEPointer);
  }
}

// The id sits in the high 16 bits and the type in the low 16. WithType replaces only the low word,
// so id 0x8003 with kPtBinary gives 0x80030102, and TagId reads the high word back.
TEST(OutlookPropertyTags, TypeIsTheLowWord) {
  EXPECT_EQ(WithType(MakeTag(0x8003, kPtUnspecified), kPtBinary), 0x80030102u);
  EXPECT_EQ(TagId(kTagSenderName), 0x0C1A);
  EXPECT_EQ(TagType(kTagSenderEmailAddress), kPtString8);
}

}  // namespace
