#pragma once

// Runs the mirelo tool in-process, as the command-line tests drive it. Header-only:
// only the tests that link the tool's library include it.

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"

namespace mirelo::test {

struct ToolOutcome {
  int status;
  std::string out, err;
};

inline ToolOutcome RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = mirelo::cli::RunMirelo(args, out, err);
  return {status, out.str(), err.str()};
}

// The lines of a tool's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A `list --json` output with every entry id blanked: what two stores holding the
// same items have in common.
inline std::string WithoutEntryIds(const std::string& json) {
  return std::regex_replace(json, std::regex("\"entryId\":\"[0-9A-F]*\""), "\"entryId\":\"\"");
}

}  // namespace mirelo::test
