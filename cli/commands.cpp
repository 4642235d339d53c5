#include "cli/command.h"

namespace mirelo::cli {

Command EncodingsCommand();  // command_encodings.cpp

const std::vector<Command>& Commands() {
  // Each engine adds its subcommand here as it arrives.
  static const std::vector<Command> commands = {
      EncodingsCommand(),
  };
  return commands;
}

}  // namespace mirelo::cli
