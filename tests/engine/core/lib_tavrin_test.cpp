/*
 * Tests CLibTavrin, which binds a named library and wraps its functions. If the library is absent
 * or lacks even one function, IsLoaded is false and every wrapper returns kLibTavrinMissing
 * without writing any record. With the complete library, LogMsg produces one record with time,
 * level, detail, source, code and escaped text, and ShowContextHelp refuses a missing topic or a
 * path that climbs upward, logging each refusal instead of showing anything.
 */
#include <gtest/gtest.h>

#include "engine/core/lib_tavrin.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::CLibTavrin;
using mirelo::kLibTavrinMissing;

// Every wrapper, called once; the results in binding order.
std::vector<int> CallEveryWrapper(CLibTavrin& library) {
  // Only the return codes matter; the local just gives AddAboutMenu a non-null address.
  int explorer = 0;
  return {library.AddAboutMenu(&explorer),
          library.CreateLog(1, 2, 3, 4, 5),
          library.Init(1, 2, 3, 4, 5),
          library.InitComplete(),
          library.InitEx(1, nullptr),
          library.LogMsg("text", 0, "Test::Case", 1, 1),
          library.LogMsgEx(1, 2, 3, 4, 5, 6),
          library.ReportProblem(),
          library.ShowAbout(),
          library.ShowContextHelp("no-such-topic.htm"),
          library.SetLanguage()};
}

TEST(LibTavrinBinding, MissingOrIncompleteLibraryMakesEveryWrapperReturnMinus200) {
  mirelo::test::LogCapture log;
  struct Case {
    const char* name;
    const char* why;
  };
  // A library missing a single function is treated the same as one that is absent.
  const Case cases[] = {
      {"NoSuchLibrary", "library absent"},
      {"LibTavrinPartial", "library lacks LibTavrinSetLanguage"},
  };
  for (const auto& c : cases) {
    CLibTavrin library(c.name);
    EXPECT_FALSE(library.IsLoaded()) << c.why;
    for (int result : CallEveryWrapper(library)) EXPECT_EQ(result, kLibTavrinMissing) << c.why;
  }
  // Nothing was written anywhere: the records were dropped.
  EXPECT_TRUE(log.Records().empty());
}

TEST(LibTavrinBinding, CompleteLibraryInitialisesAndLogsAllFiveParts) {
  mirelo::test::LogCapture log;
  CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.InitEx(0x400000, nullptr), 0);
  EXPECT_EQ(library.InitComplete(), 0);
  // The code is passed as a signed 32-bit value and appears in the record as eight hex digits; the
  // last argument, 2, shows up as the record's detail.
  EXPECT_EQ(library.LogMsg("first line\r\nsecond\tpart", static_cast<int32_t>(0x80004005),
                           "CvCalExport::ExportItem", 3, 2),
            0);

  const auto records = log.Records();
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records[0];
  // Only the timestamp's length is compared, since its value depends on when the test runs.
  EXPECT_EQ(r.time.size(), std::string("2026-12-12 17:30:00.123").size()) << r.time;
  EXPECT_EQ(r.level, "error");
  EXPECT_EQ(r.detail, "2");
  EXPECT_EQ(r.source, "CvCalExport::ExportItem");
  EXPECT_EQ(r.code, "0x80004005");
  // Line breaks inside the text are shown, not written, so one record stays one line.
  EXPECT_EQ(r.text, "first line\\r\\nsecond\tpart");
}

TEST(LibTavrinBinding, MissingHelpTopicIsLoggedNotShown) {
  mirelo::test::LogCapture log;
  CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  // A nonzero return means the topic was not shown; each call leaves one record, a warning naming
  // the missing file, then one saying the climbing path was refused.
  EXPECT_NE(library.ShowContextHelp("no-such-topic.htm"), 0);
  EXPECT_NE(library.ShowContextHelp("..\\..\\secret.htm"), 0);
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, "warning");
  EXPECT_NE(records[0].text.find("no-such-topic.htm"), std::string::npos);
  EXPECT_NE(records[1].text.find("refused"), std::string::npos);
}

}  // namespace
