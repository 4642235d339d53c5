/*
 * Maps character-set names and list names to code pages and converts between UTF-16 text and bytes
 * through the platform's code-page routines. The constructor builds three indexes over the list
 * once. Each lookup returns a code page or kCodePageNone, and ReportUnknown logs a miss. Encode
 * and Decode then resolve a system code page and map the platform's outcome onto the kConvert
 * results. The Select methods store the current code page, which ToBytes reads back through its
 * charset name when no charset is given.
 */
#include "engine/core/lumo_char_converter.h"

#include "engine/core/log.h"
#include "platform/code_page.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// Charset names are case-insensitive (a file may say "utf-8" where the list says
// "UTF-8"); they are plain ASCII names, so ASCII case folding is enough.
std::u16string CharsetKey(std::u16string_view name) {
  std::u16string key(name);
  for (auto& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return key;
}

// A name that is not in the list converts nothing; the record tells which name a
// file or the settings asked for.
int32_t ReportUnknown(int32_t codePage, const char* source, const char* what,
                      std::u16string_view name) {
  // The code page passes through unchanged, so the call can wrap any lookup. Only a miss is
  // logged; an empty name maps to kCodePageAnsi and produces no record.
  if (codePage == kCodePageNone) {
    LogWarning(source, 0, "%s '%s' is not in the list of character sets", what,
               platform::ToUtf8(name).c_str());
  }
  return codePage;
}

}  // namespace

LumoCharConverter::LumoCharConverter(SupportedEncodingsList list) : list_(std::move(list)) {
  const auto& entries = list_.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // emplace leaves an existing key untouched, which is how the first of two entries with the
    // same key keeps it.
    byCodePage_.emplace(entries[i].codePage, i);
    byListName_.emplace(entries[i].listName, i);
    byCharsetName_.emplace(CharsetKey(entries[i].charsetName), i);
  }
}

LumoCharConverter::~LumoCharConverter() = default;

int32_t LumoCharConverter::EncodeByName(std::u16string_view charset, std::u16string_view text,
                                        std::string& bytes) {
  return Encode(ReportUnknown(CodePageOfCharset(charset), "LumoCharConverter::EncodeByName",
                              "charset", charset),
                text, bytes);
}

// The Windows code page behind one of ours; 0 when there is none to convert with.
int32_t LumoCharConverter::SystemCodePage(int32_t codePage, const char* source) const {
  // Positive values are taken as system code page numbers as they stand. Zero and negative values
  // other than kCodePageAnsi are logged as errors.
  if (codePage == kCodePageAnsi) return static_cast<int32_t>(platform::AnsiCodePage());
  if (codePage <= 0) {
    LogError(source, codePage, "invalid code page %d", codePage);
    return 0;
  }
  return codePage;
}

int32_t LumoCharConverter::Encode(int32_t codePage, std::u16string_view text, std::string& bytes) {
  constexpr const char* kSource = "LumoCharConverter::Encode";
  // The output is cleared first, so every failing path leaves it empty.
  bytes.clear();
  // Checked before SystemCodePage, so an unknown name returns kConvertNoEntry without a second
  // error record.
  if (codePage == kCodePageNone) return kConvertNoEntry;
  const int32_t systemCodePage = SystemCodePage(codePage, kSource);
  if (systemCodePage == 0) return kConvertFailed;
  switch (platform::EncodeCodePage(static_cast<uint32_t>(systemCodePage), text, bytes)) {
    case platform::CodePageConversion::kExact: return kConvertOk;
    case platform::CodePageConversion::kReplaced:
      LogWarning(kSource, 0, "characters that code page %d cannot represent were replaced",
                 systemCodePage);
      return kConvertOk;
    // Leaves the switch for the error record and kConvertFailed below.
    case platform::CodePageConversion::kUnavailable: break;
  }
  LogError(kSource, 0, "the system cannot convert to code page %d", systemCodePage);
  return kConvertFailed;
}

int32_t LumoCharConverter::DecodeByName(std::u16string_view charset, std::string_view bytes,
                                        std::u16string& text) {
  return Decode(ReportUnknown(CodePageOfCharset(charset), "LumoCharConverter::DecodeByName",
                              "charset", charset),
                bytes, text);
}

int32_t LumoCharConverter::Decode(int32_t codePage, std::string_view bytes, std::u16string& text) {
  constexpr const char* kSource = "LumoCharConverter::Decode";
  // Same order as Encode: clear the output, check kCodePageNone, resolve the system code page,
  // then convert.
  text.clear();
  if (codePage == kCodePageNone) return kConvertNoEntry;
  const int32_t systemCodePage = SystemCodePage(codePage, kSource);
  if (systemCodePage == 0) return kConvertFailed;
  switch (platform::DecodeCodePage(static_cast<uint32_t>(systemCodePage), bytes, text)) {
    case platform::CodePageConversion::kExact: return kConvertOk;
    case platform::CodePageConversion::kReplaced:
      LogWarning(kSource, 0, "bytes that are invalid in code page %d were replaced by U+FFFD",
                 systemCodePage);
      return kConvertOk;
    case platform::CodePageConversion::kUnavailable: break;
  }
  LogError(kSource, 0, "the system cannot convert from code page %d", systemCodePage);
  return kConvertFailed;
}

std::u16string LumoCharConverter::CurrentCharsetName() const {
  return CharsetNameOf(currentCodePage_);
}

int32_t LumoCharConverter::SelectByCharsetName(std::u16string_view name) {
  // An unknown name still replaces the current code page, with kCodePageNone.
  currentCodePage_ = ReportUnknown(CodePageOfCharset(name),
                                   "LumoCharConverter::SelectByCharsetName", "charset", name);
  return currentCodePage_;
}

int32_t LumoCharConverter::SelectByListName(std::u16string_view name) {
  currentCodePage_ = ReportUnknown(CodePageOfListName(name), "LumoCharConverter::SelectByListName",
                                   "list name", name);
  return currentCodePage_;
}

bool LumoCharConverter::IsEmptyName(std::u16string_view name) const { return name.empty(); }

std::u16string LumoCharConverter::CharsetNameOf(int32_t codePage) const {
  const auto found = byCodePage_.find(codePage);
  if (found == byCodePage_.end()) return {};
  return list_.Entries()[found->second].charsetName;
}

int32_t LumoCharConverter::CodePageOfCharset(std::u16string_view name) const {
  if (IsEmptyName(name)) return kCodePageAnsi;
  // Charset names match case-insensitively through CharsetKey, so "utf-8" finds "UTF-8".
  const auto found = byCharsetName_.find(CharsetKey(name));
  return found == byCharsetName_.end() ? kCodePageNone : list_.Entries()[found->second].codePage;
}

int32_t LumoCharConverter::CodePageOfListName(std::u16string_view name) const {
  if (IsEmptyName(name)) return kCodePageAnsi;
  // List names, unlike charset names, must match exactly, including case.
  const auto found = byListName_.find(name);
  return found == byListName_.end() ? kCodePageNone : list_.Entries()[found->second].codePage;
}

int32_t LumoCharConverter::ToBytes(std::u16string_view text, std::string& bytes,
                                   std::u16string_view charset) {
  // The current code page goes out as its charset name and is looked up again by EncodeByName.
  // When no entry carries it, the name is empty and CodePageOfCharset turns it into kCodePageAnsi.
  if (IsEmptyName(charset)) return EncodeByName(CurrentCharsetName(), text, bytes);
  return EncodeByName(charset, text, bytes);
}

}  // namespace mirelo
