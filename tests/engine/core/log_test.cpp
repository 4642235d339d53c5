/*
 * Tests the printf-style log functions and Stopwatch through LogCapture, checking each record's
 * level, detail, eight-digit hex code, source and formatted text. Messages are cut to 511 bytes
 * without splitting a UTF-8 character, LogAssert writes only when its condition is false, and
 * Stopwatch reports elapsed milliseconds under its label.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/stopwatch.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::test::LogCapture;

TEST(Log, EachFunctionSendsItsLevelCodeAndDetail) {
  LogCapture log;
  // LogError returns 0 and records detail 1; LogInfo takes the detail as its first argument and
  // has no code argument, so its record shows code zero.
  EXPECT_EQ(mirelo::LogError("CvCalImport::CreateItem", 5, "failed %s %d", "item", 7), 0);
  mirelo::LogWarning("CvCalExport::FilterItem", 0x20, "filter.Categories empty");
  mirelo::LogInfo(3, "CvCalImport", "trace %u", 9u);

  const auto records = log.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].level, "error");
  EXPECT_EQ(records[0].detail, "1");
  EXPECT_EQ(records[0].code, "0x00000005");
  EXPECT_EQ(records[0].source, "CvCalImport::CreateItem");
  EXPECT_EQ(records[0].text, "failed item 7");
  EXPECT_EQ(records[1].level, "warning");
  EXPECT_EQ(records[1].code, "0x00000020");
  EXPECT_EQ(records[2].level, "info");
  EXPECT_EQ(records[2].detail, "3");
  EXPECT_EQ(records[2].code, "0x00000000");
  EXPECT_EQ(records[2].text, "trace 9");
}

TEST(Log, LongMessagesReachTheLibraryCutTo511Characters) {
  LogCapture log;
  const std::string message(600, 'x');
  mirelo::LogError("Test::Long", 0, "%s", message.c_str());
  // A two-byte character straddling the limit is dropped whole, never split.
  const std::string straddling = std::string(510, 'y') + "\xC3\xA9" + "tail";
  mirelo::LogError("Test::Straddle", 0, "%s", straddling.c_str());

  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text, message.substr(0, 511));
  EXPECT_EQ(records[1].text, std::string(510, 'y'));
}

TEST(Log, AssertSendsOnlyWhenTheConditionFails) {
  LogCapture log;
  mirelo::LogAssert(true, "Test::Assert", 10);
  EXPECT_TRUE(log.Records().empty());
  // The number passed is reported as the line in the record's text.
  mirelo::LogAssert(false, "Test::Assert", 42);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, "error");
  EXPECT_EQ(records[0].text, "ASSERT failed in line 42");
}

TEST(Stopwatch, ReportsElapsedMillisecondsWithItsLabel) {
  LogCapture log;
  mirelo::Stopwatch watch;
  watch.Start();
  watch.Report(2, "CvCalExport::Execute", "export");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].detail, "2");
  // The text must start with the label and end in " ms"; the number in between depends on timing
  // and is not checked.
  EXPECT_EQ(records[0].text.rfind("Timing(export):", 0), 0u) << records[0].text;
  EXPECT_EQ(records[0].text.substr(records[0].text.size() - 3), " ms");
  EXPECT_GE(watch.ElapsedMilliseconds(), 0);
}

}  // namespace
