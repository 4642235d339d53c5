/*
 * Runs the encodings command and checks its output: a heading line, UTF-8 on the second line, then
 * the entries of the shipped list or of one named by --file. The entries are printed in aligned
 * columns with the code page last. A list that cannot be read, whether broken or empty, still
 * exits 0 but prints a single warning and only UTF-8.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/path_text.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using mirelo::test::Lines;
using mirelo::test::RunTool;

TEST(EncodingsCommand, PrintsTheShippedListInColumns) {
  const auto outcome = RunTool({"encodings"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const auto lines = Lines(outcome.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("List name ", 0), 0u) << lines[0];
  // The charset column starts where its heading does, on every line.
  const size_t charsetColumn = lines[0].find("Charset");
  ASSERT_NE(charsetColumn, std::string::npos);
  EXPECT_EQ(lines[1].rfind("UTF-8 ", 0), 0u);
  EXPECT_EQ(lines[1].substr(charsetColumn, 6), "UTF-8 ");
  // The code page is the last column, so UTF-8's line ends in 65001.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "65001");
  bool western = false;
  for (const auto& line : lines) {
    if (line.rfind("Western European (Windows) ", 0) == 0) {
      western = true;
      EXPECT_EQ(line.substr(charsetColumn, 13), "windows-1252 ") << line;
      EXPECT_EQ(line.substr(line.size() - 5), " 1252") << line;
    }
  }
  EXPECT_TRUE(western);
}

TEST(EncodingsCommand, ABrokenListGivesAWarningLineAndUtf8Only) {
  mirelo::test::TempDir dir;
  // The second line has two fields where the first has three. The valid Western line is then
  // dropped as well, leaving only the heading and UTF-8.
  mirelo::test::WriteFile(dir / "list.txt", "Western|windows-1252|1252\nBroken|x\n");
  const auto outcome = RunTool({"encodings", "--file", platform::PathToUtf8(dir / "list.txt")});
  EXPECT_EQ(outcome.status, 0);
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("UTF-8 ", 0), 0u);
  const auto errors = Lines(outcome.err);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("mirelo: warning: ", 0), 0u) << errors[0];
  // The warning names supportedEncodings.txt even though the file given was list.txt.
  EXPECT_NE(errors[0].find("supportedEncodings.txt"), std::string::npos) << errors[0];
}

TEST(EncodingsCommand, AnEmptyListGivesAWarningLineAndUtf8Only) {
  mirelo::test::TempDir dir;
  mirelo::test::WriteFile(dir / "list.txt", "");
  const auto outcome = RunTool({"encodings", "--file", platform::PathToUtf8(dir / "list.txt")});
  EXPECT_EQ(outcome.status, 0);
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("UTF-8 ", 0), 0u);
  EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
}

TEST(EncodingsCommand, TakesNoArguments) {
  // Status 2 is a usage error: an extra argument, or --file without its value.
  EXPECT_EQ(RunTool({"encodings", "extra"}).status, 2);
  EXPECT_EQ(RunTool({"encodings", "--file"}).status, 2);
}

}  // namespace
