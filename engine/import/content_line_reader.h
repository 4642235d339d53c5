#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

// Encodings a property's ENCODING parameter may name.
inline constexpr int32_t kEncodingNone = 0;
inline constexpr int32_t kEncoding7Bit = 1;
inline constexpr int32_t kEncoding8Bit = 2;
inline constexpr int32_t kEncodingQuotedPrintable = 3;
inline constexpr int32_t kEncodingBase64 = 4;

// `text` without the white space (space, tab, CR, LF, FF, VT) at either end.
std::string_view TrimWhiteSpace(std::string_view text);

// Walks a calendar text content line by content line: unfolds lines, and splits each
// content line into its name, its parameters and its value. The text is not owned and
// must outlive the reader (until the next Reset).
class ContentLineReader {
 public:
  void Reset(std::string_view text);

  // The next logical line into `Line`, continuation lines (those starting with a
  // space or a tab) appended without their first character. False at the end of the
  // text.
  bool ReadLogicalLine(bool skipLeadingSpaces);
  // The next content line's name into `PropName` (upper case, group prefix removed);
  // lines with neither ':' nor ';' are passed over. False at the end of the text.
  bool NextProperty();
  // The value after the ':' that ends the parameters (a ':' inside a quoted
  // parameter value does not end them) into `Value`. With quoted-printable, a value
  // ending in a soft line break takes the following lines, joined by CR LF. False
  // when the line has no value.
  bool ReadValue(int32_t encoding);
  // The next parameter into `ParamName` (upper case, empty for a bare vCalendar 1.0
  // parameter) and `ParamValue`. With `honourQuotes`, ':' and ';' inside a quoted
  // value do not end it (a quote that is never closed is an ordinary character).
  // False when no parameter is left before the value.
  bool NextParam(bool honourQuotes);
  std::string ParamValueUnquoted() const;
  std::string TrimmedValue() const;
  // The decimal number of the trimmed value (digits only, no sign); `fallback` with
  // `bad` set when it is anything else, or too large for 32 bits.
  int32_t ValueAsInteger(int32_t fallback, bool& bad) const;
  // The non-empty pieces of `Value` between `separator`s, appended to `pieces`.
  void SplitValue(char separator, std::vector<std::string>& pieces) const;

  // Physical lines consumed since the reset (for messages: "line~N").
  int32_t LineNumber = 0;
  std::string Line;   // the current logical line
  size_t Cursor = 0;  // parse position in `Line`
  std::string PropName;
  std::string ParamName;
  std::string ParamValue;
  std::string Value;

 private:
  // Appends the next logical line to `out`; false, with `out` untouched, at the end.
  bool AppendLogicalLine(bool skipLeadingSpaces, std::string& out);

  std::string_view text_;
  size_t position_ = 0;  // the next unread character of `text_`
  // Where the current line's parameters start (the ':' or ';' after its name).
  size_t parametersStart_ = 0;
};

}  // namespace mirelo
