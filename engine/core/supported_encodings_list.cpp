#include "engine/core/supported_encodings_list.h"

#include <fstream>
#include <optional>
#include <string_view>

#include "engine/core/default_strings.h"
#include "engine/core/log.h"
#include "platform/code_page.h"
#include "platform/library.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr const char* kSource = "SupportedEncodingsList::SupportedEncodingsList";

// The whole file, or nothing when it cannot be read or is larger than a list can be.
std::optional<std::string> ReadListFile(const std::filesystem::path& file, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    reason = "not found or not a file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot be opened";
    return std::nullopt;
  }
  // Read in pieces up to one byte past the limit: the file may grow after any size
  // check, and a small list should not cost the limit in memory.
  std::string content;
  char piece[4096];
  while (content.size() <= SupportedEncodingsList::kMaxFileBytes) {
    in.read(piece, sizeof piece);
    content.append(piece, static_cast<size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) {
    reason = "cannot be read";
    return std::nullopt;
  }
  if (content.size() > SupportedEncodingsList::kMaxFileBytes) {
    reason = "is larger than " + std::to_string(SupportedEncodingsList::kMaxFileBytes) + " bytes";
    return std::nullopt;
  }
  return content;
}

// A non-zero decimal code page that fits the converter's 32-bit signed values; no
// sign, no other characters.
std::optional<int32_t> ParseCodePage(std::string_view token) {
  if (token.empty() || token.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value == 0 || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The first three tokens at "|", empty tokens skipped. Blanks around a token are
// not part of it: "Western | windows-1252 | 1252" must not write a CHARSET with a
// trailing space.
std::optional<SupportedEncoding> ParseLine(std::string_view line) {
  std::string_view tokens[3];
  size_t count = 0;
  size_t start = 0;
  while (count < 3 && start <= line.size()) {
    size_t end = line.find('|', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view token = TrimBlanks(line.substr(start, end - start));
    if (!token.empty()) tokens[count++] = token;
    start = end + 1;
  }
  if (count < 3) return std::nullopt;
  const auto codePage = ParseCodePage(tokens[2]);
  if (!codePage) return std::nullopt;
  // Names are UTF-8; a name in another encoding would show as garbage in the wizard
  // and never match a CHARSET parameter.
  for (const auto token : {tokens[0], tokens[1]}) {
    if (platform::ToUtf8(platform::FromUtf8(token)) != token) return std::nullopt;
  }
  return SupportedEncoding{platform::FromUtf8(tokens[0]), platform::FromUtf8(tokens[1]), *codePage};
}

std::u16string FormatUnavailable(const std::u16string& names) {
  std::u16string text = DefaultString("IDS_ERR_ENC_UNAVAILABLE");
  if (const size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, names);
  return text;
}

}  // namespace

std::filesystem::path SupportedEncodingsList::DefaultFile() {
  return platform::ModuleDirectory() / kFileName;
}

SupportedEncoding SupportedEncodingsList::Utf8Entry() { return {u"UTF-8", u"UTF-8", 65001}; }

SupportedEncodingsList::SupportedEncodingsList(std::vector<SupportedEncoding> entries)
    : entries_(std::move(entries)) {}

SupportedEncodingsList::SupportedEncodingsList(const std::filesystem::path& file,
                                               UserInterface& ui) {
  std::string reason;
  std::vector<std::u16string> unavailable;
  const auto content = ReadListFile(file, reason);
  if (content) {
    std::string_view text(*content);
    // Editors on Windows like to start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(start, end - start);
      ++lineNumber;
      // CR, LF and CR LF each end one line.
      start = end;
      if (start < text.size() && text[start] == '\r') ++start;
      if (start < text.size() && text[start] == '\n') ++start;
      if (line.empty()) continue;
      auto entry = ParseLine(line);
      if (!entry) {
        reason = "has a bad line " + std::to_string(lineNumber) + ": '" + std::string(line) + "'";
        break;
      }
      // An entry the system cannot convert with would write every text empty and
      // call it success; it is left out, and the user told.
      if (!platform::IsCodePageAvailable(static_cast<uint32_t>(entry->codePage))) {
        LogWarning(kSource, 0,
                   "The character set '%s' (code page %d) of '%s' cannot be converted "
                   "here; it is not offered",
                   platform::ToUtf8(entry->listName).c_str(), entry->codePage,
                   platform::PathToUtf8(file).c_str());
        unavailable.push_back(entry->listName);
        continue;
      }
      entries_.push_back(std::move(*entry));
    }
    // Every user of the list takes its first entry: an empty list cannot stand.
    if (reason.empty() && entries_.empty()) reason = "offers no character set";
    if (reason.empty()) {
      if (!unavailable.empty()) {
        std::u16string names;
        for (const auto& name : unavailable) names += (names.empty() ? u"" : u", ") + name;
        ui.ShowMessage(FormatUnavailable(names), DefaultString("IDS_APP_TITLE"),
                       MessageKind::kWarning);
      }
      LogInfo(kDetailNormal, kSource, "%lu character sets from '%s'",
              static_cast<unsigned long>(entries_.size()), platform::PathToUtf8(file).c_str());
      return;
    }
  }
  LogWarning(kSource, 0, "The list of character sets '%s' %s; only UTF-8 is offered",
             platform::PathToUtf8(file).c_str(), reason.c_str());
  entries_ = {Utf8Entry()};
  fallback_ = true;
  ui.ShowMessage(DefaultString("IDS_ERR_ENC_FILE_NOT_FOUND"), DefaultString("IDS_APP_TITLE"),
                 MessageKind::kWarning);
}

}  // namespace mirelo
