#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace mirelo::cli {

// Exit statuses of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitItemsFailed = 1;
inline constexpr int kExitUsage = 2;

struct Command {
  std::string name;
  std::string summary;
  std::vector<FlagSpec> flags;
  bool takesPositional = false;
  int (*run)(const Arguments& arguments, std::ostream& out, std::ostream& err) = nullptr;
};

// Every subcommand the tool offers, in the order `--help` lists them.
const std::vector<Command>& Commands();

}  // namespace mirelo::cli
