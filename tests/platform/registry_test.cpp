/*
 * Exercises the registry key wrapper against the Windows registry, or elsewhere against an
 * in-memory store cleared before each test. Typed values read back only as their own type, and
 * names match without case. Keys are created and reopened by path, and failures set a Windows
 * error code that a later success clears. Raw bytes come back in the stored layout, and an open
 * key has one owner that can be moved and closed explicitly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "platform/registry.h"
#ifndef _WIN32
#include "platform/registry_memory.h"
#endif

namespace {

using platform::RegistryError;
using platform::RegistryKey;
using platform::RegistryRoot;

// On Windows nothing here deletes this key, so it can still hold values from earlier runs; each
// test writes the values it expects to read.
const std::u16string kTestPath = u"Software\\Tavrin\\MireloTests\\Registry";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    platform::registry_memory::Clear();
#endif
    // The error starts as a failure, so the assertion below shows that Create cleared it on
    // success.
    std::error_code error = make_error_code(RegistryError::kInvalidParameter);
    key_ = RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath,
                               platform::kKeyRead | platform::kKeyWrite, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(key_.IsOpen());
  }

  RegistryKey key_;
};

TEST_F(RegistryTest, ValuesReadBackAsWrittenAndOnlyAsTheirType) {
  // A default error_code means success; each Write returns its result instead of filling an out
  // parameter.
  const std::error_code ok;
  ASSERT_EQ(key_.WriteString(u"Text", u"Zürich \u65e5\u672c"), ok);
  ASSERT_EQ(key_.WriteDword(u"Number", 0xFFFFFFFEu), ok);
  // Built with an explicit length so the leading zero byte is kept.
  const std::string bytes("\x00\x01\xff\x7f", 4);
  ASSERT_EQ(key_.WriteBinary(u"Bytes", bytes), ok);
  // An empty string is a value that exists, and it must read back as empty rather than absent.
  ASSERT_EQ(key_.WriteString(u"Empty", u""), ok);

  std::error_code error;
  EXPECT_EQ(key_.ReadString(u"Text", error), u"Zürich \u65e5\u672c");
  EXPECT_EQ(key_.ReadDword(u"Number", error), 0xFFFFFFFEu);
  EXPECT_EQ(key_.ReadBinary(u"Bytes", error), bytes);
  EXPECT_EQ(key_.ReadString(u"Empty", error), u"");
  // Names compare without case, as Windows does.
  EXPECT_EQ(key_.ReadDword(u"NUMBER", error), 0xFFFFFFFEu);
  // A value of another type is absent for the caller, not misread.
  EXPECT_FALSE(key_.ReadDword(u"Text", error).has_value());
  EXPECT_FALSE(key_.ReadString(u"Number", error).has_value());
  EXPECT_FALSE(key_.ReadString(u"Missing", error).has_value());

  EXPECT_EQ(key_.DeleteValue(u"Text"), ok);
  EXPECT_FALSE(key_.ReadString(u"Text", error).has_value());
  // Deleting a value that is already gone reports kFileNotFound rather than succeeding again.
  EXPECT_EQ(key_.DeleteValue(u"Text"), RegistryError::kFileNotFound);
}

TEST_F(RegistryTest, OpenFindsWhatCreateMadeAndFailsForMissingKeys) {
  std::error_code error;
  key_.WriteDword(u"Marker", 7);
  // An empty subkey path opens the key itself.
  ASSERT_TRUE(key_.OpenSubKey(u"", platform::kKeyRead, error).IsOpen());
  // Create also makes the missing intermediate key, which is why Child is listed below even though
  // only Grandchild's path was given.
  RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath + u"\\Child\\Grandchild",
                      platform::kKeyWrite, error);
  RegistryKey::Create(RegistryRoot::CurrentUser, kTestPath + u"\\Other", platform::kKeyWrite,
                      error);

  auto reopened =
      RegistryKey::Open(RegistryRoot::CurrentUser, kTestPath, platform::kKeyRead, error);
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_EQ(reopened.ReadDword(u"Marker", error), 7u);
  auto names = reopened.SubKeyNames(error);
  // Subkey order is not specified, so the names are sorted; Grandchild is absent because only
  // direct children are listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Child", u"Other"}));
  EXPECT_TRUE(reopened.OpenSubKey(u"child\\GRANDCHILD", platform::kKeyRead, error).IsOpen());

  auto missing = RegistryKey::Open(RegistryRoot::CurrentUser, kTestPath + u"\\Nope",
                                   platform::kKeyRead, error);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(error, RegistryError::kFileNotFound);
  // Any operation on a key that failed to open reports kInvalidParameter.
  EXPECT_FALSE(missing.OpenSubKey(u"x", platform::kKeyRead, error).IsOpen());
  EXPECT_EQ(error, RegistryError::kInvalidParameter);
  EXPECT_FALSE(missing.ReadString(u"x", error).has_value());
  EXPECT_EQ(error, RegistryError::kInvalidParameter);
  EXPECT_EQ(missing.WriteDword(u"x", 1), RegistryError::kInvalidParameter);
}

TEST_F(RegistryTest, FailedReadsSayWhyAndSuccessClearsTheReason) {
  key_.WriteString(u"Text", u"x");
  key_.WriteDword(u"Number", 1);
  std::error_code error = make_error_code(RegistryError::kAccessDenied);
  EXPECT_EQ(key_.ReadDword(u"Number", error), 1u);
  EXPECT_FALSE(error);
  EXPECT_FALSE(key_.ReadDword(u"Missing", error).has_value());
  EXPECT_EQ(error, RegistryError::kFileNotFound);
  // The number is Windows' own: records carry it as their code.
  EXPECT_EQ(error.value(), 2);
  EXPECT_EQ(error.category(), platform::Win32Category());
  EXPECT_FALSE(key_.ReadDword(u"Text", error).has_value());
  EXPECT_EQ(error, RegistryError::kUnsupportedType);
  EXPECT_FALSE(key_.ReadBinary(u"Text", error).has_value());
  EXPECT_EQ(error, RegistryError::kUnsupportedType);
  EXPECT_FALSE(key_.ReadString(u"Number", error).has_value());
  EXPECT_EQ(error, RegistryError::kUnsupportedType);
  // SubKeyNames clears the kUnsupportedType left by the read before it.
  key_.SubKeyNames(error);
  EXPECT_FALSE(error);
}

TEST_F(RegistryTest, BytesAreReadWhateverTheType) {
  key_.WriteString(u"Text", u"10");
  // The number is stored little-endian, so ReadBytes yields 0A 02 03 04.
  key_.WriteDword(u"Number", 0x0403020A);
  key_.WriteBinary(u"Bytes", std::string("\x0a\x00", 2));
  std::error_code error;
  // A string as Windows keeps it: UTF-16LE with its terminator.
  EXPECT_EQ(key_.ReadBytes(u"Text", error), std::string("1\0"
                                                        "0\0\0\0",
                                                        6));
  EXPECT_EQ(key_.ReadBytes(u"Number", error), std::string("\x0a\x02\x03\x04", 4));
  EXPECT_EQ(key_.ReadBytes(u"Bytes", error), std::string("\x0a\x00", 2));
  EXPECT_FALSE(error);
  EXPECT_FALSE(key_.ReadBytes(u"Missing", error).has_value());
  EXPECT_EQ(error, RegistryError::kFileNotFound);
}

static_assert(!std::is_copy_constructible_v<RegistryKey> && !std::is_copy_assignable_v<RegistryKey>,
              "a key has one owner");

TEST_F(RegistryTest, AMovedKeyStaysOpenInItsNewOwnerOnly) {
  key_.WriteDword(u"Marker", 3);
  RegistryKey moved = std::move(key_);
  EXPECT_FALSE(key_.IsOpen());
  ASSERT_TRUE(moved.IsOpen());
  std::error_code error;
  EXPECT_EQ(moved.ReadDword(u"Marker", error), 3u);

  // Assigning over an open key closes that one and keeps the other usable.
  RegistryKey other =
      RegistryKey::Open(RegistryRoot::CurrentUser, kTestPath, platform::kKeyRead, error);
  ASSERT_TRUE(other.IsOpen());
  other = std::move(moved);
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_EQ(other.ReadDword(u"Marker", error), 3u);
  other.Close();
  EXPECT_FALSE(other.IsOpen());
  // After Close, reads fail the same way as on a key that was never opened.
  EXPECT_FALSE(other.ReadDword(u"Marker", error).has_value());
  EXPECT_EQ(error, RegistryError::kInvalidParameter);
}

}  // namespace
