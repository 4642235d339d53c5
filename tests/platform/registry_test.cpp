#include <gtest/gtest.h>

#include "platform/registry.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;

const std::u16string kTestPath = u"Software\\Tavrin\\MireloTests\\Registry";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    platform::registry_memory::Clear();
#endif
    key_ = RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath,
                               platform::kKeyRead | platform::kKeyWrite, &status_);
    ASSERT_EQ(status_, platform::kRegistrySuccess);
    ASSERT_TRUE(key_.IsOpen());
  }

  RegistryKey key_;
  int32_t status_ = -1;
};

TEST_F(RegistryTest, ValuesReadBackAsWrittenAndOnlyAsTheirType) {
  ASSERT_EQ(key_.WriteString(u"Text", u"Zürich \u65e5\u672c"), platform::kRegistrySuccess);
  ASSERT_EQ(key_.WriteDword(u"Number", 0xFFFFFFFEu), platform::kRegistrySuccess);
  const std::string bytes("\x00\x01\xff\x7f", 4);
  ASSERT_EQ(key_.WriteBinary(u"Bytes", bytes), platform::kRegistrySuccess);
  ASSERT_EQ(key_.WriteString(u"Empty", u""), platform::kRegistrySuccess);

  EXPECT_EQ(key_.ReadString(u"Text"), u"Zürich \u65e5\u672c");
  EXPECT_EQ(key_.ReadDword(u"Number"), 0xFFFFFFFEu);
  EXPECT_EQ(key_.ReadBinary(u"Bytes"), bytes);
  EXPECT_EQ(key_.ReadString(u"Empty"), u"");
  // Names compare without case, as Windows does.
  EXPECT_EQ(key_.ReadDword(u"NUMBER"), 0xFFFFFFFEu);
  // A value of another type is absent for the caller, not misread.
  EXPECT_FALSE(key_.ReadDword(u"Text").has_value());
  EXPECT_FALSE(key_.ReadString(u"Number").has_value());
  EXPECT_FALSE(key_.ReadString(u"Missing").has_value());

  EXPECT_EQ(key_.DeleteValue(u"Text"), platform::kRegistrySuccess);
  EXPECT_FALSE(key_.ReadString(u"Text").has_value());
}

TEST_F(RegistryTest, OpenFindsWhatCreateMadeAndFailsForMissingKeys) {
  key_.WriteDword(u"Marker", 7);
  ASSERT_TRUE(key_.OpenSubKey(u"", platform::kKeyRead).IsOpen());
  RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath + u"\\Child\\Grandchild",
                      platform::kKeyWrite);
  RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath + u"\\Other", platform::kKeyWrite);

  auto reopened = RegistryKey::Open(RegistryRoot::CurrentUser, kTestPath, platform::kKeyRead);
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_EQ(reopened.ReadDword(u"Marker"), 7u);
  auto names = reopened.SubKeyNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Child", u"Other"}));
  EXPECT_TRUE(reopened.OpenSubKey(u"child\\GRANDCHILD", platform::kKeyRead).IsOpen());

  int32_t status = 0;
  auto missing =
      RegistryKey::Open(RegistryRoot::CurrentUser, kTestPath + u"\\Nope", platform::kKeyRead, &status);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(status, platform::kRegistryFileNotFound);
  EXPECT_FALSE(missing.ReadString(u"x").has_value());
  EXPECT_NE(missing.WriteDword(u"x", 1), platform::kRegistrySuccess);
}

}  // namespace

namespace {

TEST_F(RegistryTest, FailedReadsSayWhy) {
  key_.WriteString(u"Text", u"x");
  key_.WriteDword(u"Number", 1);
  int32_t status = -1;
  EXPECT_EQ(key_.ReadDword(u"Number", &status), 1u);
  EXPECT_EQ(status, platform::kRegistrySuccess);
  EXPECT_FALSE(key_.ReadDword(u"Missing", &status).has_value());
  EXPECT_EQ(status, platform::kRegistryFileNotFound);
  EXPECT_FALSE(key_.ReadDword(u"Text", &status).has_value());
  EXPECT_EQ(status, platform::kRegistryUnsupportedType);
  EXPECT_FALSE(key_.ReadBinary(u"Text", &status).has_value());
  EXPECT_EQ(status, platform::kRegistryUnsupportedType);
  EXPECT_FALSE(key_.ReadString(u"Number", &status).has_value());
  EXPECT_EQ(status, platform::kRegistryUnsupportedType);
  status = -1;
  key_.SubKeyNames(&status);
  EXPECT_EQ(status, platform::kRegistrySuccess);
}

}  // namespace
