/*
 * Reads arbitrary bytes as a calendar file and checks the reader's and the lexer's invariants.
 * TextFault checks the decoded text once. WalkFault then walks it property by property, parameter
 * by parameter, once for each pair of quote handling and value encoding. Each broken invariant is
 * returned as text, with the mode that broke it appended.
 */
#include "fuzz/calendar_lexer_walk.h"

#include <algorithm>
#include <vector>

#include "engine/import/content_line_reader.h"
#include "engine/import/file_reader.h"

namespace mirelo::fuzz {
namespace {

bool HasLowerAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The decoded text must match the detected encoding, have no NUL characters and no CR without an
// LF. In 8-bit text, no bytes may be lost.
std::string TextFault(const CalendarText& read, std::string_view bytes) {
  if (read.encoding != DetectFileEncoding(bytes)) return "encoding differs from detection";
  if (read.text.find('\0') != std::string::npos) return "a zero character is left";
  for (size_t at = read.text.find('\r'); at != std::string::npos;
       at = read.text.find('\r', at + 1)) {
    if (at + 1 == read.text.size() || read.text[at + 1] != '\n') return "a CR without LF";
  }
  if (read.encoding == FileEncoding::kEightBit && read.text.size() < bytes.size()) {
    return "8-bit text lost bytes";
  }
  return "";
}

std::string WalkFault(std::string_view text, bool honourQuotes, int32_t encoding) {
  // Lines are counted as line feeds plus one, so "A\nB" has 2; the lexer's line number may never
  // exceed that.
  const auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  ContentLineReader reader;
  reader.Reset(text);
  int32_t lastLine = 0;
  while (reader.NextProperty()) {
    // Each property must move the line number forward, which also rules out a walk that never
    // advances.
    if (reader.LineNumber <= lastLine) return "a property took no line";
    if (reader.LineNumber > lines) return "more lines counted than there are";
    if (HasLowerAscii(reader.PropName)) return "property name not upper case";
    if (reader.Line.find('\n') != std::string::npos) return "a line feed inside a line";
    while (reader.NextParam(honourQuotes)) {
      if (reader.Cursor > reader.Line.size()) return "parameter cursor past the line";
      if (HasLowerAscii(reader.ParamName)) return "parameter name not upper case";
      const std::string unquoted = reader.ParamValueUnquoted();
      if (unquoted.size() > reader.ParamValue.size()) return "unquoting made a value longer";
    }
    // This copy lets the check below catch ReadValue changing the line it parses.
    const std::string line = reader.Line;
    if (reader.ReadValue(encoding)) {
      if (reader.Cursor > reader.Line.size()) return "value cursor past the line";
      if (reader.Line != line) return "reading the value changed the line";
      // Only quoted-printable decoding may put a line feed into a value.
      if (encoding != kEncodingQuotedPrintable && reader.Value.find('\n') != std::string::npos) {
        return "a line feed in a plain value";
      }
      bool bad = false;
      const int32_t number = reader.ValueAsInteger(-1, bad);
      // The default is -1, so any negative number that is not flagged as bad counts as a fault.
      if (!bad && number < 0) return "a negative number without a sign";
      std::vector<std::string> pieces;
      reader.SplitValue(';', pieces);
      for (const std::string& piece : pieces) {
        // SplitValue is expected to drop empty pieces, so an empty one counts as a fault.
        if (piece.empty()) return "an empty piece";
      }
      if (reader.TrimmedValue().size() > reader.Value.size()) return "trimming lengthened";
    }
    lastLine = reader.LineNumber;
  }
  // Checked again after the walk, since the final NextProperty call can move the count on.
  if (reader.LineNumber > lines) return "more lines counted than there are";
  return "";
}

}  // namespace

std::string CalendarLexerWalkFault(std::string_view bytes) {
  const CalendarText read = _ReadFile(std::string(bytes), "");
  std::string fault = TextFault(read, bytes);
  if (!fault.empty()) return fault;
  // All four modes run on the same text; the first fault found ends the check.
  for (const bool honourQuotes : {false, true}) {
    for (const int32_t encoding : {kEncodingNone, kEncodingQuotedPrintable}) {
      fault = WalkFault(read.text, honourQuotes, encoding);
      if (!fault.empty()) {
        return fault + (honourQuotes ? " (quotes honoured" : " (quotes not honoured") +
               (encoding == kEncodingQuotedPrintable ? ", quoted-printable)" : ")");
      }
    }
  }
  return "";
}

}  // namespace mirelo::fuzz
