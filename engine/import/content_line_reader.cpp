#include "engine/import/content_line_reader.h"

#include "engine/core/text_case.h"

#include <limits>

namespace mirelo {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

// Compared one by one: string_view::find on the delimiters calls memchr for every
// character of the line, which made this scan the largest cost of an import.
bool IsDelimiter(char c, std::string_view delimiters) {
  for (const char delimiter : delimiters)
    if (c == delimiter) return true;
  return false;
}

// The first of `delimiters` at or after `from`. With `skipQuoted`, a '"' that has a
// partner later in the line hides what lies between the two; one without a partner is
// an ordinary character, so that a stray quote cannot swallow the rest of the line.
size_t FindDelimiter(std::string_view line, size_t from, std::string_view delimiters,
                     bool skipQuoted) {
  for (size_t at = from; at < line.size(); ++at) {
    const char c = line[at];
    if (skipQuoted && c == '"') {
      const size_t close = line.find('"', at + 1);
      if (close != std::string_view::npos) at = close;
      continue;
    }
    if (IsDelimiter(c, delimiters)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

void ContentLineReader::Reset(std::string_view text) {
  text_ = text;
  position_ = 0;
  parametersStart_ = 0;
  LineNumber = 0;
  Line.clear();
  Cursor = 0;
  PropName.clear();
  ParamName.clear();
  ParamValue.clear();
  Value.clear();
}

bool ContentLineReader::AppendLogicalLine(bool skipLeadingSpaces, std::string& out) {
  if (skipLeadingSpaces) {
    const size_t first = text_.find_first_not_of(' ', position_);
    position_ = first == std::string_view::npos ? text_.size() : first;
  }
  if (position_ >= text_.size()) return false;
  for (;;) {
    const size_t feed = text_.find('\n', position_);
    size_t end = feed == std::string_view::npos ? text_.size() : feed;
    if (feed != std::string_view::npos && end > position_ && text_[end - 1] == '\r') --end;
    out.append(text_.substr(position_, end - position_));
    position_ = feed == std::string_view::npos ? text_.size() : feed + 1;
    ++LineNumber;
    // Folding writers differ in the white space they put first; either one is dropped.
    if (position_ >= text_.size() || (text_[position_] != ' ' && text_[position_] != '\t')) {
      return true;
    }
    ++position_;
  }
}

bool ContentLineReader::ReadLogicalLine(bool skipLeadingSpaces) {
  Line.clear();
  Cursor = 0;
  parametersStart_ = 0;
  return AppendLogicalLine(skipLeadingSpaces, Line);
}

bool ContentLineReader::NextProperty() {
  for (;;) {
    if (!ReadLogicalLine(true)) return false;
    const size_t end = FindDelimiter(Line, 0, ":;", false);
    if (end == std::string::npos) continue;
    std::string_view name = std::string_view(Line).substr(0, end);
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
    PropName.assign(name);
    AsciiUpperCaseInPlace(PropName);
    Cursor = end;
    parametersStart_ = end;
    return true;
  }
}

bool ContentLineReader::ReadValue(int32_t encoding) {
  // From where the parameters start, not from `Cursor`: a scan of the parameters that
  // did not honour quotes may have stopped at a ':' inside one.
  const size_t colon = FindDelimiter(Line, parametersStart_, ":", true);
  if (colon == std::string::npos) return false;
  Value.assign(Line, colon + 1);
  Cursor = colon + 1;
  if (encoding == kEncodingQuotedPrintable) {
    // The following lines go straight into `Value`, so `Line` stays the property's.
    while (!Value.empty() && Value.back() == '=') {
      const size_t joined = Value.size();
      Value += "\r\n";
      if (!AppendLogicalLine(true, Value)) {
        Value.resize(joined);
        break;
      }
    }
  }
  return true;
}

bool ContentLineReader::NextParam(bool honourQuotes) {
  if (Cursor < Line.size() && Line[Cursor] == ';') ++Cursor;
  const size_t end = FindDelimiter(Line, Cursor, ":;", honourQuotes);
  if (end == std::string::npos || end <= Cursor) return false;
  const std::string_view parameter = std::string_view(Line).substr(Cursor, end - Cursor);
  const size_t equals = parameter.find('=');
  if (equals == std::string_view::npos) {
    ParamName.clear();
    ParamValue.assign(TrimWhiteSpace(parameter));
  } else {
    ParamName.assign(TrimWhiteSpace(parameter.substr(0, equals)));
    ParamValue.assign(TrimWhiteSpace(parameter.substr(equals + 1)));
  }
  AsciiUpperCaseInPlace(ParamName);
  Cursor = end;
  return true;
}

std::string ContentLineReader::ParamValueUnquoted() const {
  std::string_view value = TrimWhiteSpace(ParamValue);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string ContentLineReader::TrimmedValue() const { return std::string(TrimWhiteSpace(Value)); }

int32_t ContentLineReader::ValueAsInteger(int32_t fallback, bool& bad) const {
  const std::string_view digits = TrimWhiteSpace(Value);
  if (digits.empty()) {
    bad = true;
    return fallback;
  }
  int64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      bad = true;
      return fallback;
    }
    number = number * 10 + (c - '0');
    if (number > std::numeric_limits<int32_t>::max()) {
      bad = true;
      return fallback;
    }
  }
  return static_cast<int32_t>(number);
}

void ContentLineReader::SplitValue(char separator, std::vector<std::string>& pieces) const {
  const std::string_view value = Value;
  for (size_t start = 0; start <= value.size();) {
    size_t end = value.find(separator, start);
    if (end == std::string_view::npos) end = value.size();
    if (end > start) pieces.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace mirelo
