#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/property_tags.h"
#include "store/packed_properties.h"
#include "store/packed_recipients.h"

namespace {

using mirelo::outlook::ComError;
using mirelo::outlook::Variant;
using mirelo::store::PackProperties;
using mirelo::store::PackRecipients;
using mirelo::store::RecipientRecord;
using mirelo::store::UnpackProperties;
using mirelo::store::UnpackRecipients;

TEST(PackedItem, EveryKindOfValueReadsBackAsWritten) {
  const std::map<uint16_t, Variant> cases[] = {
      {},
      {{0x0037, Variant::Text(u"")}},
      {{0x0C1A, Variant::Text(u"Οργανωτής \U0001F5D3 \"quoted\"\r\n")},
       {0x8000, Variant::Long(std::numeric_limits<int32_t>::min())},
       {0x8001, Variant::Long(std::numeric_limits<int32_t>::max())},
       {0x8002, Variant::Long(-1)},
       {0x8003, Variant::Bool(true)},
       {0x8004, Variant::Bool(false)},
       {0x8005, Variant::Date(40179.999988425923)},
       {0x8006, Variant::Date(-657434.0)},
       {0x8007, Variant::Bytes(std::string("\0\xff\0", 3))},
       {0xFFFF, Variant::Bytes(std::string(70000, 'x'))}},
  };
  for (const auto& properties : cases)
    EXPECT_EQ(UnpackProperties(PackProperties(properties)), properties) << properties.size();

  // An empty value is no property.
  EXPECT_EQ(PackProperties({{0x8000, Variant()}}), "");

  const std::vector<RecipientRecord> recipients[] = {
      {},
      {{1, u"", u""}},
      {{2, u"ana@example.rs", u"Ана Петровић"},
       {3, u"room@example.com", u"room@example.com"},
       {-5, std::u16string(300, u'a'), u"x"}},
  };
  for (const auto& list : recipients)
    EXPECT_EQ(UnpackRecipients(PackRecipients(list)), list) << list.size();
}

// A later program may keep a type this one does not know: it reads as no property,
// and the properties after it are still read.
TEST(PackedItem, AValueOfAnUnknownTypeIsPassedOver) {
  const std::string known = PackProperties({{0x8001, Variant::Long(42)}});
  // Id 0x8000, type 0x248, three bytes of value.
  const std::string unknown = std::string("\x80\x80\x02", 3) + "\x48\x04" + "\x03\x01\x02\x03";
  const auto read = UnpackProperties(unknown + known);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at(0x8001), Variant::Long(42));
}

// Bytes that no writer made, as only a damaged store holds, fail the item with the
// store's "damaged" error, never by reading past them.
TEST(PackedItem, DamagedBytesFailAsDamage) {
  const std::string whole = PackProperties(
      {{0x8001, Variant::Text(u"a text of some length")}, {0x8002, Variant::Long(1)}});
  const std::string cases[] = {
      std::string("\x01", 1),                      // an id without its type
      std::string("\x01\x03\x05\x01", 4),          // a value longer than what is left
      std::string(11, '\xff'),                     // a number of more than 64 bits
      whole.substr(0, whole.size() - 1),           // the last value cut short
      whole.substr(0, 5),                          // the first value cut short
      std::string("\x80\x80\x04\x03\x01\x02", 6),  // an id beyond 16 bits
  };
  for (const auto& bytes : cases) {
    try {
      UnpackProperties(bytes);
      ADD_FAILURE() << "read " << bytes.size() << " damaged bytes";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Status(), mirelo::outlook::kMapiCorruptData);
    }
  }
  EXPECT_THROW(UnpackRecipients(PackRecipients({{1, u"a@example.com", u"A"}}).substr(0, 4)),
               ComError);
}

}  // namespace
