/*
 * Runs one command line: global help and version first, then the command named by the first
 * argument from Commands(), its own help, parsing of its flags, and the run. Every usage problem
 * ends in one line on `err` and kExitUsage, while a command's own result is returned unchanged.
 */
#include "cli/run.h"

#include <iomanip>

#include "cli/command.h"
#include "mirelo/version.h"

namespace mirelo::cli {
namespace {

void PrintUsage(std::ostream& out) {
  out << "mirelo " << kVersionText
      << " - calendar import and export between a calendar store and\n"
         "vCalendar 1.0 / iCalendar 2.0 files\n\n"
         "Usage: mirelo COMMAND [OPTIONS]\n"
         "       mirelo --help | --version\n\n"
         "Commands:\n";
  for (const auto& command : Commands())
    out << "  " << std::left << std::setw(10) << command.name << ' ' << command.summary << '\n';
  if (Commands().empty()) out << "  (none yet)\n";
  out << "\nRun 'mirelo COMMAND --help' for a command's options.\n";
}

void PrintCommandUsage(const Command& command, std::ostream& out) {
  out << "Usage: mirelo " << command.name << " [OPTIONS]\n" << command.summary << "\n\nOptions:\n";
  for (const auto& flag : command.flags) {
    const std::string shown = "--" + flag.name + (flag.takesValue ? " VALUE" : "");
    out << "  " << std::left << std::setw(26) << shown << ' ' << flag.help << '\n';
  }
  out << "  " << std::left << std::setw(26) << "--help"
      << " show this text\n";
}

int UsageFailure(const std::string& message, std::ostream& err) {
  err << "mirelo: " << message << " (see 'mirelo --help')\n";
  return kExitUsage;
}

}  // namespace

int RunMirelo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // With no arguments at all the usage goes to the error stream and the run fails, unlike an
  // explicit help request.
  if (args.empty()) {
    PrintUsage(err);
    return kExitUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    PrintUsage(out);
    return kExitSuccess;
  }
  if (first == "--version") {
    out << "mirelo " << kVersionText << '\n';
    return kExitSuccess;
  }
  // rfind with position 0 tests for a leading '-', so any other option placed before a command
  // name is rejected.
  if (first.rfind('-', 0) == 0) return UsageFailure("unknown option '" + first + "'", err);
  for (const auto& command : Commands()) {
    if (command.name != first) continue;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // "--help" anywhere among the command's arguments wins before parsing, so help shows even when
    // the other arguments would fail.
    for (const auto& arg : rest) {
      if (arg == "--help") {
        PrintCommandUsage(command, out);
        return kExitSuccess;
      }
    }
    // UsageError from Parse, the positional check or the command itself is reported the same way,
    // prefixed with the command's name, as in "mirelo export: ...".
    try {
      const Arguments arguments = Arguments::Parse(rest, command.flags);
      if (!command.takesPositional && !arguments.Positional().empty())
        throw UsageError("unexpected argument '" + arguments.Positional().front() + "'");
      return command.run(arguments, out, err);
    } catch (const UsageError& error) {
      return UsageFailure(command.name + ": " + error.what(), err);
    }
  }
  return UsageFailure("unknown command '" + first + "'", err);
}

}  // namespace mirelo::cli
