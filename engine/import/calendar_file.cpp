/*
 * Reads a calendar file into memory once, decodes it, and counts its events for the progress
 * display before the import parses it. CountEvents uses its own CalendarReader over the decoded
 * text, so the parser later starts from the beginning.
 */
#include "engine/import/calendar_file.h"

#include <system_error>

#include "engine/import/calendar_reader.h"
#include "platform/path_text.h"

namespace mirelo {
namespace {

// The VEVENTs of every VCALENDAR that end where they should: the events the parser
// will hand on or count as failed.
int32_t CountEvents(const CalendarText& text, const std::string& name, LumoCharConverter& converter,
                    UserInterface& ui) {
  // Only completed events count: a VEVENT whose END:VEVENT is never found adds nothing. Lines
  // outside any VCALENDAR are skipped by FindProperty.
  CalendarReader reader(converter, ui);
  reader.Reset(text.text, text.unicode, name);
  ContentLineReader& lexer = reader.Lexer();
  int32_t count = 0;
  while (reader.FindProperty("BEGIN", "VCALENDAR")) {
    while (lexer.NextProperty()) {
      if (lexer.PropName == "END" && reader.ValueIs("VCALENDAR")) break;
      if (lexer.PropName == "BEGIN" && reader.ValueIs("VEVENT") &&
          reader.FindProperty("END", "VEVENT"))
        ++count;
    }
  }
  return count;
}

}  // namespace

CalendarFile ReadCalendarFile(const std::filesystem::path& path, LumoCharConverter& converter,
                              UserInterface& ui) {
  CalendarFile file;
  file.path = path;
  file.name = platform::PathToUtf8(path);
  std::string bytes;
  std::error_code error;
  // On a read error the file keeps no text and 0 events, and the message is kept for the run to
  // show.
  if (!ReadFileBytes(path, bytes, error)) {
    file.readError = error.message();
    return file;
  }
  file.text = _ReadFile(std::move(bytes), file.name);
  file.events = CountEvents(*file.text, file.name, converter, ui);
  return file;
}

}  // namespace mirelo
