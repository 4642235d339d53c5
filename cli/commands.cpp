#include "cli/command.h"

namespace mirelo::cli {

Command AddCommand();        // command_add.cpp
Command ConvertCommand();    // command_convert.cpp
Command EncodingsCommand();  // command_encodings.cpp
Command ExportCommand();     // command_export.cpp
Command FoldersCommand();    // command_folders.cpp
Command ImportCommand();     // command_import.cpp
Command ListCommand();       // command_list.cpp
Command ZonesCommand();      // command_zones.cpp

const std::vector<Command>& Commands() {
  // Each engine adds its subcommand here as it arrives.
  static const std::vector<Command> commands = {
      AddCommand(),     ConvertCommand(), EncodingsCommand(), ExportCommand(),
      FoldersCommand(), ImportCommand(),  ListCommand(),      ZonesCommand(),
  };
  return commands;
}

}  // namespace mirelo::cli
