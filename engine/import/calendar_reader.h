#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/calendar_version.h"
#include "engine/core/log.h"
#include "engine/import/content_line_reader.h"

namespace mirelo {

class LumoCharConverter;
class UserInterface;

// The content-line lexer as the parser uses it: the encoding and character set of
// the property in hand, the decoding of its value into Unicode, and messages that
// point at the place in the file.
class CalendarReader {
 public:
  CalendarReader(LumoCharConverter& converter, UserInterface& ui);

  // Starts on a file's text. `unicode` says that the text is UTF-8 whatever its
  // CHARSET parameters claim; `fileName` (UTF-8) is for messages.
  void Reset(std::string_view text, bool unicode, std::string fileName);

  // Reads forward to a property called `name` (with exactly `value`, trimmed, when
  // one is given); the properties passed over are discarded.
  bool FindProperty(std::string_view name, std::optional<std::string_view> value = {});
  // Reads the current property's value (with its current encoding) and says whether
  // it is `value`, trimmed.
  bool ValueIs(std::string_view value);

  // Takes an ENCODING or CHARSET parameter into the property's state.
  bool ApplyParam();
  // Every parameter of the current property through ApplyParam; those not taken are
  // reported at information level when `reportOthers`.
  void ApplyParams(bool reportOthers);
  // The current property's state, before each property of an event.
  void ResetProperty(CalendarVersion version);

  // `raw` in Unicode: unescaped as iCalendar TEXT when asked, decoded from its
  // encoding (`encoding`, or the property's when -1) and its character set (the
  // override, or the property's). Nothing when no text results.
  std::optional<std::u16string> DecodeValue(std::string_view raw, int32_t encoding,
                                            std::optional<std::string_view> charsetOverride,
                                            bool unescape);

  // Logs `message` with the current logical line (`inLine`) or with the file name
  // and line number.
  void ReportLine(const char* message, bool inLine, int level) const;
  // The same for a formatted message.
  void ReportLineFormatted(bool inLine, int level, const char* format, ...) const
      MIRELO_PRINTF(4, 5);

  // Whether the current parameter of the current property is met for the first time
  // in this file. Its messages are given once a file: a calendar of a hundred
  // thousand meetings says PARTSTAT a hundred thousand times.
  bool FirstOfItsName();

  // Logs how many messages about the file were left out, if any.
  void FinishReports();

  ContentLineReader& Lexer() { return lexer_; }
  const std::string& FileName() const { return fileName_; }

  int32_t Encoding = kEncodingNone;
  std::string Charset;

 private:
  std::optional<std::u16string> DecodeCharset(std::string_view bytes, std::string_view charset);

  LumoCharConverter& converter_;
  UserInterface& ui_;
  ContentLineReader lexer_;
  bool unicode_ = false;
  std::string fileName_;
  std::set<std::string, std::less<>> unknownCharsets_;  // told once a file
  std::set<std::string, std::less<>> ignoredParams_;    // "PROP.PARAM", told once a file
  // A damaged file can hold a million unknown parameters; the log keeps the first
  // messages of a file, and then only their number.
  mutable int32_t reported_ = 0;
  mutable int32_t leftOut_ = 0;
};

}  // namespace mirelo
