/*
 * Drives the support library's log through CLibTavrin, with a capture that reads the written
 * records back. Concurrent writers must each keep whole lines, and the file must move aside to .1
 * before it passes the MIRELO_LOG_MAX_BYTES limit. Writing must follow the path after the file is
 * renamed or removed, and an unwritable path makes LogMsg return nonzero.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/lib_tavrin.h"
#include "tests/support/log_capture.h"

namespace {

using mirelo::test::LogCapture;
using mirelo::test::ScopedEnvironment;

TEST(SupportLibraryLog, ConcurrentWritersNeverInterleaveWithinALine) {
  LogCapture log;
  mirelo::CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  constexpr int kThreads = 4;
  constexpr int kRecords = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&library, t] {
      // Long enough that a torn write would show.
      const std::string text =
          "writer " + std::to_string(t) + " " + std::string(300, static_cast<char>('a' + t));
      for (int i = 0; i < kRecords; ++i) library.LogMsg(text.c_str(), i, "Test::Writer", 1, 1);
    });
  }
  for (auto& writer : writers) writer.join();

  const auto records = log.Records();
  // Every record must be present: 4 threads times 200 records gives 800.
  ASSERT_EQ(records.size(), size_t{kThreads * kRecords});
  for (const auto& record : records) {
    ASSERT_EQ(record.source, "Test::Writer");
    ASSERT_EQ(record.text.size(), std::string("writer 0 ").size() + 300) << record.text;
    const char fill = record.text.back();
    // From offset 9, past "writer N ", only the writer's own letter may follow, so a record that
    // mixes two writers fails.
    EXPECT_EQ(record.text.find_first_not_of(fill, 9), std::string::npos);
  }
}

TEST(SupportLibraryLog, FileIsMovedAsideBeforeItPassesItsLimit) {
  LogCapture log;
  ScopedEnvironment limit("MIRELO_LOG_MAX_BYTES", "4096");
  mirelo::CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  const std::string text(100, 'r');
  // The text alone comes to 20000 characters, almost five times 4096 bytes, so rotation must
  // happen.
  for (int i = 0; i < 200; ++i) library.LogMsg(text.c_str(), i, "Test::Rotate", 1, 1);

  auto aside = log.file();
  aside += ".1";
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_LE(std::filesystem::file_size(log.file()), 4096u);
  EXPECT_LE(std::filesystem::file_size(aside), 4096u);
  // The newest record is in the current file.
  const auto records = log.Records();
  ASSERT_FALSE(records.empty());
  // The last LogMsg passed i = 199, which the record shows as the code 0x000000C7.
  EXPECT_EQ(records.back().code, "0x000000C7");
}

// The log is kept open between records; a file that another writer moved aside or
// removed meanwhile is not written to any more, the path is.
TEST(SupportLibraryLog, RecordsFollowTheLogsPathWhenItsFileIsReplaced) {
  LogCapture log;
  mirelo::CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  auto aside = log.file();
  aside += ".old";
  // In each round only the record written after the change may be found at the log's path, which
  // shows a new file was started there.
  for (const bool remove : {false, true}) {
    library.LogMsg("before", 1, "Test::Replaced", 1, 1);
    if (remove) {
      std::filesystem::remove(log.file());
    } else {
      std::filesystem::rename(log.file(), aside);
    }
    library.LogMsg("after", 2, "Test::Replaced", 1, 1);
    const auto records = log.Records();
    ASSERT_EQ(records.size(), 1u) << remove;
    EXPECT_EQ(records.front().text, "after");
  }
}

TEST(SupportLibraryLog, UnwritableLogFailsQuietly) {
  mirelo::test::TempDir dir;
  mirelo::test::WriteFile(dir / "file", "x");
  // A log path below a plain file cannot be created.
  ScopedEnvironment target("MIRELO_LOG", (dir / "file" / "sub" / "mirelo.log").string());
  mirelo::CLibTavrin library("LibTavrin");
  ASSERT_TRUE(library.IsLoaded());
  EXPECT_NE(library.LogMsg("lost", 0, "Test::Unwritable", 3, 1), 0);
}

}  // namespace
