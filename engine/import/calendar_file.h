#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/import/file_reader.h"

namespace mirelo {

class LumoCharConverter;
class UserInterface;

// A calendar file of an import, read and decoded once: its events are counted before
// the run (for the progress) and its text is parsed in the run.
struct CalendarFile {
  std::filesystem::path path;
  std::string name;                  // the path for the log, UTF-8
  std::optional<CalendarText> text;  // none when the file cannot be read
  std::string readError;             // why it cannot be read
  int32_t events = 0;                // the events the import will meet in it
};

// Reads, decodes and counts one file. A file that cannot be read is no failure here:
// the run tells the user when it comes to it.
CalendarFile ReadCalendarFile(const std::filesystem::path& path, LumoCharConverter& converter,
                              UserInterface& ui);

}  // namespace mirelo
