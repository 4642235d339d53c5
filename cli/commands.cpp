#include "cli/command.h"

namespace mirelo::cli {

Command AddCommand();
Command FoldersCommand();
Command ListCommand();

const std::vector<Command>& Commands() {
  // Each engine adds its subcommand here as it arrives.
  static const std::vector<Command> commands = {AddCommand(), FoldersCommand(), ListCommand()};
  return commands;
}

}  // namespace mirelo::cli
