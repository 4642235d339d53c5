#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/file_reader.h"
#include "tests/support/recording_user_interface.h"

namespace mirelo::test {

// Keeps every record the engine logs while it lives.
class LogEcho {
 public:
  struct Record {
    int level;
    std::string source, text;
  };
  LogEcho()
      : echo_([this](int level, const char* source, std::string_view text) {
          records.push_back({level, source, std::string(text)});
        }) {}
  // Whether a record of that level starts with `text`.
  bool Has(int level, std::string_view text) const {
    for (const auto& record : records)
      if (record.level == level && std::string_view(record.text).starts_with(text)) return true;
    return false;
  }
  std::vector<Record> records;

 private:
  ScopedLogEcho echo_;
};

// Keeps the events the parser accepts.
class RecordedEvents : public ParsedEventSink {
 public:
  ImportFlow AddEvent(const ParsedEvent& event) override {
    events.push_back(event);
    return flow;
  }
  std::vector<ParsedEvent> events;
  ImportFlow flow = ImportFlow::kGoOn;
};

// A file's bytes through the reader and the parser, as the import reads them.
struct ParsedFile {
  explicit ParsedFile(std::string bytes, const std::string& name = "test.ics")
      : converter(SupportedEncodingsList({{u"UTF-8", u"UTF-8", 65001},
                                          {u"Western European (Windows)", u"windows-1252", 1252},
                                          {u"Japanese (Shift_JIS)", u"Shift_JIS", 932}})),
        text(_ReadFile(std::move(bytes), name)),
        reader(converter, ui) {
    reader.Reset(text.text, text.unicode, name);
    CalendarParser parser(reader, events, counts, TimeZoneRule{});
    result = parser.Parse();
    zones = parser.ZoneTable;
  }
  const ParsedEvent& Only() const { return events.events.at(0); }

  LogEcho log;
  LumoCharConverter converter;
  RecordingUserInterface ui;
  CalendarText text;
  CalendarReader reader;
  RecordedEvents events;
  ImportCounts counts;
  ImportFlow result = ImportFlow::kGoOn;
  CalendarZones zones;  // the last calendar's
};

// One event of an iCalendar file with the given lines between BEGIN and END.
inline std::string IcsEvent(const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n" + lines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}
inline std::string VcsEvent(const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n" + lines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace mirelo::test
