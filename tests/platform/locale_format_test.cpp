/*
 * Checks that the user's date and time format comes from the locale on Windows and is fixed
 * elsewhere. Also checks that an override replaces it until nullopt clears it, after which the
 * first result returns.
 */
#include "platform/locale_format.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleFormat, UserFormatAndItsOverride) {
  const platform::DateTimeFormat system = platform::UserDateTimeFormat();
#ifdef _WIN32
  EXPECT_FALSE(system.shortDate.empty());
  EXPECT_FALSE(system.time.empty());
#else
  // Without a Windows locale the tool writes dates as en-US Windows does.
  EXPECT_EQ(system, (platform::DateTimeFormat{u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"}));
#endif
  const platform::DateTimeFormat german{u"dd.MM.yyyy", u"HH:mm:ss", u"", u""};
  platform::OverrideUserDateTimeFormat(german);
  EXPECT_EQ(platform::UserDateTimeFormat(), german);
  platform::OverrideUserDateTimeFormat(std::nullopt);
  EXPECT_EQ(platform::UserDateTimeFormat(), system);
}

}  // namespace
