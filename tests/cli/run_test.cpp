/*
 * Runs the mirelo tool through RunTool, which returns its status, out and err, to check help,
 * version and bad-usage exits. It also calls Arguments::Parse directly to pin down how words are
 * split into flags, values and positionals. Tool tests look only at status and output text. Parser
 * tests look at the parsed result or expect a UsageError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/arguments.h"
#include "mirelo/version.h"
#include "tests/support/run_tool.h"

namespace {

using mirelo::test::RunTool;

// Counts newline characters only. A message without a trailing newline counts as zero lines, and
// "a\nb\n" counts as two.
size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(MireloTool, HelpAndVersionSucceed) {
  const auto version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version line must be exactly the name, one space, kVersionText and a single newline.
  EXPECT_EQ(version.out, std::string("mirelo ") + mirelo::kVersionText + "\n");

  const auto help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: mirelo COMMAND"), std::string::npos);
}

TEST(MireloTool, BadUsageGivesOneLineAndStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"frobnicate"}, {"--frobnicate"}, {"-x"}, {}};
  for (const auto& args : cases) {
    const auto outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 2);
    // The empty argument list must still exit with 2, but its stderr is not checked for a single
    // line or the prefix.
    if (!args.empty()) {
      EXPECT_EQ(LineCount(outcome.err), 1u) << outcome.err;
      // rfind from position 0 can only match at index 0, so this checks that the message starts
      // with "mirelo: ".
      EXPECT_EQ(outcome.err.rfind("mirelo: ", 0), 0u) << outcome.err;
    }
  }
}

}  // namespace

namespace {

using mirelo::cli::Arguments;
using mirelo::cli::FlagSpec;
using mirelo::cli::UsageError;

TEST(MireloToolArguments, ValuesBothWaysFlagsAndPositionals) {
  const std::vector<FlagSpec> flags = {{"out", true, ""}, {"overwrite", false, ""}};
  const auto parsed =
      Arguments::Parse({"--out", "dir one", "file.ics", "--overwrite", "--out=last"}, flags);
  // --out is given twice, first as a separate word ("dir one") and then in the = form ("last").
  // The last one wins. "file.ics" sits between flags and still comes out as the only positional.
  EXPECT_EQ(parsed.Value("out"), "last");
  EXPECT_TRUE(parsed.Has("overwrite"));
  // Asking Has about a name that is not among the specs gives false, not an error.
  EXPECT_FALSE(parsed.Has("format"));
  EXPECT_EQ(parsed.Positional(), std::vector<std::string>{"file.ics"});

  // An unknown flag, a value flag with nothing after it, and a value given to a flag that takes
  // none each throw UsageError.
  const std::vector<std::vector<std::string>> bad = {{"--nope"}, {"--out"}, {"--overwrite=yes"}};
  for (const auto& args : bad) EXPECT_THROW(Arguments::Parse(args, flags), UsageError) << args[0];
}

// A value left out must not take the next option as the value.
TEST(MireloToolArguments, AValueThatLooksLikeAnOptionIsRefused) {
  const std::vector<FlagSpec> flags = {{"out", true, ""}, {"overwrite", false, ""}};
  const std::vector<std::vector<std::string>> bad = {
      {"--out", "--overwrite"}, {"--out", "--"}, {"--out", "--odd"}};
  for (const auto& args : bad) EXPECT_THROW(Arguments::Parse(args, flags), UsageError) << args[1];

  const struct {
    std::vector<std::string> args;
    std::string value;
  } good[] = {
      {{"--out", "--", "--odd"}, "--odd"}, {{"--out=--odd"}, "--odd"}, {{"--out", "-"}, "-"}};
  // After --out, a "--" lets the next word through as the value even though it starts with dashes.
  // The = form takes the value as written. A bare "-" is not treated as an option.
  for (const auto& c : good) EXPECT_EQ(Arguments::Parse(c.args, flags).Value("out"), c.value);

  // With no value flag waiting, "--" ends option parsing, so the later "--overwrite" is a
  // positional and not the flag.
  const auto ended = Arguments::Parse({"--", "--overwrite"}, flags);
  EXPECT_FALSE(ended.Has("overwrite"));
  EXPECT_EQ(ended.Positional(), std::vector<std::string>{"--overwrite"});
}

TEST(MireloTool, AStoreOptionWithoutItsValueMakesNoStore) {
  const auto outcome = RunTool({"list", "--store", "--json"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("'--store' needs a value"), std::string::npos) << outcome.err;
  // If --json had been taken as the store path, a file named "--json" would now exist in the
  // working directory.
  EXPECT_FALSE(std::filesystem::exists("--json"));
}

}  // namespace
