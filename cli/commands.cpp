#include "cli/command.h"

namespace mirelo::cli {

Command EncodingsCommand();  // command_encodings.cpp
Command ZonesCommand();      // command_zones.cpp

const std::vector<Command>& Commands() {
  // Each engine adds its subcommand here as it arrives.
  static const std::vector<Command> commands = {
      EncodingsCommand(),
      ZonesCommand(),
  };
  return commands;
}

}  // namespace mirelo::cli
