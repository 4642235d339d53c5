/*
 * Turns one calendar file's property values into Unicode text and reports problems with their
 * place in the file, keeping state at two levels. Reset sets up the per-file state, ResetProperty
 * the per-property state before each property, and ApplyParams takes that property's ENCODING and
 * CHARSET, which DecodeValue then uses. Unknown character sets and ignored parameters are told
 * once per file. The number of log messages per file is capped.
 */
#include "engine/import/calendar_reader.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/default_strings.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/quoted_printable.h"
#include "engine/core/text_case.h"
#include "engine/core/text_escaping.h"
#include "engine/core/user_interface.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr const char* kSource = "CvCalImport";
// After this many messages in a file, further ones are only counted in leftOut_, and FinishReports
// logs that count.
constexpr int32_t kReportsPerFile = 1000;

bool IsUtf8Name(std::string_view charset) {
  return charset.size() == 5 && AsciiUpperCase(charset) == "UTF-8";
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again: "%1" to "x%1" substitutes once.
  for (size_t at = text.find(from); at != std::u16string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

CalendarReader::CalendarReader(LumoCharConverter& converter, UserInterface& ui)
    : converter_(converter), ui_(ui) {}

void CalendarReader::Reset(std::string_view text, bool unicode, std::string fileName) {
  lexer_.Reset(text);
  unicode_ = unicode;
  fileName_ = std::move(fileName);
  // Emptying these sets lets each new file tell its unknown character sets and ignored parameters
  // again.
  unknownCharsets_.clear();
  ignoredParams_.clear();
  reported_ = 0;
  leftOut_ = 0;
  Encoding = kEncodingNone;
  Charset.clear();
}

bool CalendarReader::FindProperty(std::string_view name, std::optional<std::string_view> value) {
  // Each property passed over is consumed; a matching name with another value keeps the search
  // going, and the end of the text gives false.
  while (lexer_.NextProperty()) {
    if (lexer_.PropName != name) continue;
    if (!value || ValueIs(*value)) return true;
  }
  return false;
}

bool CalendarReader::ValueIs(std::string_view value) {
  // A value that cannot be read is never equal.
  return lexer_.ReadValue(Encoding) && lexer_.TrimmedValue() == value;
}

void CalendarReader::ResetProperty(CalendarVersion version) {
  Encoding = kEncodingNone;
  // iCalendar text is UTF-8 unless a parameter says otherwise; vCalendar 1.0 text is
  // in the system's code page.
  if (version == CalendarVersion::kICalendar20)
    Charset = "UTF-8";
  else
    Charset.clear();
}

bool CalendarReader::ApplyParam() {
  const std::string& name = lexer_.ParamName;
  // A parameter without a name is read as an encoding value.
  if (name == "ENCODING" || name.empty()) {
    const std::string value = AsciiUpperCase(lexer_.ParamValueUnquoted());
    static constexpr std::string_view kNames[] = {"7BIT", "8BIT", "QUOTED-PRINTABLE", "BASE64"};
    for (int32_t i = 0; i < 4; ++i) {
      if (value == kNames[i]) {
        // The value is the name's position plus one, so QUOTED-PRINTABLE gives 3; an unknown name
        // returns false and can be reported.
        Encoding = i + 1;
        return true;
      }
    }
    return false;
  }
  if (name == "CHARSET") {
    Charset = lexer_.ParamValueUnquoted();
    return true;
  }
  return false;
}

bool CalendarReader::FirstOfItsName() {
  // The key is "PROP.PARAM"; insert succeeds, and so gives true, only the first time in a file.
  return ignoredParams_.insert(lexer_.PropName + "." + lexer_.ParamName).second;
}

void CalendarReader::ApplyParams(bool reportOthers) {
  while (lexer_.NextParam(true)) {
    if (!ApplyParam() && reportOthers && FirstOfItsName())
      ReportLineFormatted(false, kLevelInfo, "Ignoring param %s=%s for prop %s",
                          lexer_.ParamName.c_str(), lexer_.ParamValue.c_str(),
                          lexer_.PropName.c_str());
  }
}

std::optional<std::u16string> CalendarReader::DecodeValue(
    std::string_view raw, int32_t encoding, std::optional<std::string_view> charsetOverride,
    bool unescape) {
  // -1 selects the encoding taken from the current property's parameters.
  if (encoding == -1) encoding = Encoding;
  std::string decoded;
  std::string_view bytes = raw;
  if (encoding == kEncodingQuotedPrintable) {
    // Only quoted-printable is decoded here; if it fails, the user is warned and the raw bytes go
    // on to character-set decoding as they stand.
    if (auto text = QuotedPrintableDecode(raw, true)) {
      decoded = std::move(*text);
      bytes = decoded;
    } else {
      std::u16string message = DefaultString("IDS_ERR_INVALID_FORMAT_VCAL");
      ReplaceAll(message, u"%1", platform::FromUtf8(fileName_));
      ReplaceAll(message, u"%2", platform::FromUtf8(lexer_.PropName));
      ui_.ShowMessage(message, DefaultString("IDS_APP_TITLE"), MessageKind::kWarning);
    }
  }
  auto text = DecodeCharset(bytes, charsetOverride ? *charsetOverride : Charset);
  // Escapes are read in Unicode: in Shift_JIS, GBK and Big5 a character's second
  // byte may be a backslash, which a byte-wise reading would take for an escape.
  if (text && unescape) *text = UnescapeText(*text);
  return text;
}

std::optional<std::u16string> CalendarReader::DecodeCharset(std::string_view bytes,
                                                            std::string_view charset) {
  std::u16string text;
  // A Unicode file's values are Unicode already, whatever their CHARSET says.
  if (unicode_ || IsUtf8Name(charset)) {
    bool replaced = false;
    text = platform::FromUtf8(bytes, replaced);
    // The warning is logged only when UTF-8 came from a CHARSET parameter rather than from the
    // whole file being Unicode.
    if (replaced && !unicode_)
      LogWarning("LumoCharConverter::Decode", 0,
                 "bytes that are invalid in code page %d were replaced by U+FFFD", 65001);
  } else {
    const std::u16string name = platform::FromUtf8(charset);
    // Selecting the name makes it the converter's current character set, which the DecodeByName
    // branch then reads back.
    if (converter_.SelectByCharsetName(name) == kCodePageNone) {
      // An unknown character set must not cost the value: UTF-8 when the bytes are,
      // otherwise the system's code page.
      bool replaced = false;
      text = platform::FromUtf8(bytes, replaced);
      if (unknownCharsets_.insert(std::string(charset)).second)
        LogInfo(kDetailNormal, kSource, "Unknown charset \"%.*s\" in file(%s): read as %s",
                static_cast<int>(charset.size()), charset.data(), fileName_.c_str(),
                replaced ? "the system code page" : "UTF-8 where valid");
      // Bytes that were not valid UTF-8 are decoded again in the system code page, and a failure
      // there gives nothing.
      if (replaced && converter_.Decode(kCodePageAnsi, bytes, text) != kConvertOk)
        return std::nullopt;
    } else if (converter_.DecodeByName(converter_.CurrentCharsetName(), bytes, text) !=
               kConvertOk) {
      return std::nullopt;
    }
  }
  // Non-empty bytes that decode to no text count as a failure; empty bytes give an empty string.
  if (text.empty() && !bytes.empty()) return std::nullopt;
  return text;
}

void CalendarReader::FinishReports() {
  if (leftOut_ > 0)
    LogWarning(kSource, 0, "%d more messages about file(%s) were left out", leftOut_,
               fileName_.c_str());
  leftOut_ = 0;
}

void CalendarReader::ReportLine(const char* message, bool inLine, int level) const {
  ReportLineFormatted(inLine, level, "%s", message);
}

void CalendarReader::ReportLineFormatted(bool inLine, int level, const char* format, ...) const {
  // Both counters are mutable so that the const reporting methods can count.
  if (reported_ >= kReportsPerFile) {
    ++leftOut_;
    return;
  }
  ++reported_;
  va_list arguments;
  va_start(arguments, format);
  va_list measure;
  va_copy(measure, arguments);
  // The first pass only measures, on a copy, because vsnprintf consumes its va_list. For "%s" with
  // "abc" the length is 3, the buffer is 4 bytes and it is cut back to 3; a negative result leaves
  // the message empty.
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string message(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::vsnprintf(message.data(), message.size(), format, arguments);
  va_end(arguments);
  message.resize(length > 0 ? static_cast<size_t>(length) : 0);
  // The log keeps the first 511 bytes of a record; a long line is cut before it is
  // copied.
  std::string text = std::move(message);
  // The current line is cut to kLogTextLimit; otherwise the file name and the lexer's approximate
  // line number are appended.
  if (inLine)
    text += "\tin line(" + lexer_.Line.substr(0, kLogTextLimit) + ")";
  else
    text += "\tin file(name='" + fileName_ + "',line~" + std::to_string(lexer_.LineNumber) + ")";
  if (level == kLevelError)
    LogError(kSource, 0, "%s", text.c_str());
  else if (level == kLevelWarning)
    LogWarning(kSource, 0, "%s", text.c_str());
  else
    LogInfo(kDetailNormal, kSource, "%s", text.c_str());
}

}  // namespace mirelo
