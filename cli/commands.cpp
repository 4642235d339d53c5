#include "cli/command.h"

namespace mirelo::cli {

Command ZonesCommand();

const std::vector<Command>& Commands() {
  // Each engine adds its subcommand here as it arrives.
  static const std::vector<Command> commands = {ZonesCommand()};
  return commands;
}

}  // namespace mirelo::cli
