#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <map>
#include <string>

#include "platform/ansi_code_page_native.h"
#include "platform/code_page.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"

namespace platform {
namespace {

std::atomic<uint32_t> gAnsiCodePage{kCodePageUtf8};

// The iconv names of the Windows code pages Mirelo ships in its list of character
// sets. Windows numbers name the Windows tables: 932, 936, 949 and 950 are the
// Microsoft supersets (Windows-31J, GBK, UHC, Big5 with Microsoft's extensions), not
// the plain standards of the same name.
const std::map<uint32_t, const char*>& IconvNames() {
  static const std::map<uint32_t, const char*> names = {
      {874, "CP874"},         {932, "CP932"},        {936, "CP936"},
      {949, "CP949"},         {950, "CP950"},        {1250, "CP1250"},
      {1251, "CP1251"},       {1252, "CP1252"},      {1253, "CP1253"},
      {1254, "CP1254"},       {1255, "CP1255"},      {1256, "CP1256"},
      {1257, "CP1257"},       {1258, "CP1258"},      {20127, "ANSI_X3.4-1968"},
      {20866, "KOI8-R"},      {21866, "KOI8-U"},     {28591, "ISO-8859-1"},
      {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
      {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"},
      {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"},
      {28605, "ISO-8859-15"},
  };
  return names;
}

// Code pages outside the table: iconv knows most other Windows and DOS tables by the
// same number ("CP437", "CP850").
std::string IconvName(uint32_t codePage) {
  const auto& names = IconvNames();
  const auto found = names.find(codePage);
  return found != names.end() ? found->second : "CP" + std::to_string(codePage);
}

const char* Utf16Name() {
  return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// iconv_open answers (iconv_t)-1, not null, when it has no converter.
struct IconvTraits {
  using Type = iconv_t;
  static Type Empty() noexcept { return reinterpret_cast<iconv_t>(-1); }
  static void Close(Type converter) noexcept { iconv_close(converter); }
};
using Converter = UniqueHandle<IconvTraits>;

Converter OpenConverter(const char* to, const char* from) {
  return Converter(iconv_open(to, from));
}

// Runs `converter` over the whole input. Where the input has no counterpart (or is
// malformed), `replacement` is written and `skip` input bytes are passed over, as
// Windows does with flags 0. The output grows by doubling, so the work stays
// linear in the input.
template <typename Output>
bool Convert(const Converter& converter, const char* input, size_t inputSize, Output& output,
             std::string_view replacement, size_t skip, bool& replaced) {
  using Unit = typename Output::value_type;
  const iconv_t descriptor = converter.Get();
  std::string buffer(inputSize + 16, '\0');
  size_t used = 0;
  char* in = const_cast<char*>(input);
  size_t inLeft = inputSize;
  while (inLeft > 0) {
    char* out = buffer.data() + used;
    size_t outLeft = buffer.size() - used;
    const size_t result = iconv(descriptor, &in, &inLeft, &out, &outLeft);
    used = buffer.size() - outLeft;
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      buffer.resize(buffer.size() * 2);
    } else if (errno == EILSEQ || errno == EINVAL) {
      while (buffer.size() - used < replacement.size()) buffer.resize(buffer.size() * 2);
      buffer.replace(used, replacement.size(), replacement);
      used += replacement.size();
      // Always at least one byte on, so that the loop ends.
      const size_t count = std::clamp<size_t>(skip, 1, inLeft);
      in += count;
      inLeft -= count;
      replaced = true;
    } else {
      return false;
    }
  }
  // A stateful converter may still hold a character (the Vietnamese and Hebrew tables
  // wait for a combining mark).
  for (;;) {
    char* out = buffer.data() + used;
    size_t outLeft = buffer.size() - used;
    const size_t result = iconv(descriptor, nullptr, nullptr, &out, &outLeft);
    used = buffer.size() - outLeft;
    if (result != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) return false;
    buffer.resize(buffer.size() * 2);
  }
  output.assign(reinterpret_cast<const Unit*>(buffer.data()), used / sizeof(Unit));
  return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

bool HasUnpairedSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace ansi_code_page {
void Set(uint32_t codePage) { gAnsiCodePage = codePage; }
}  // namespace ansi_code_page

uint32_t AnsiCodePage() { return gAnsiCodePage; }

bool IsCodePageAvailable(uint32_t codePage) {
  if (codePage == kCodePageUtf8) return true;
  return static_cast<bool>(OpenConverter(IconvName(codePage).c_str(), Utf16Name()));
}

CodePageConversion EncodeCodePage(uint32_t codePage, std::u16string_view text, std::string& bytes) {
  bytes.clear();
  if (codePage == kCodePageUtf8) {
    // Our own UTF-8 writer turns an unpaired surrogate into U+FFFD, as Windows does.
    bytes = ToUtf8(text);
    return HasUnpairedSurrogate(text) ? CodePageConversion::kReplaced : CodePageConversion::kExact;
  }
  const Converter converter = OpenConverter(IconvName(codePage).c_str(), Utf16Name());
  if (!converter) return CodePageConversion::kUnavailable;
  if (text.empty()) return CodePageConversion::kExact;
  // Windows replaces each UTF-16 unit on its own, so a character beyond the first
  // plane without a counterpart becomes two default characters; so do we.
  bool replaced = false;
  if (!Convert(converter, reinterpret_cast<const char*>(text.data()), text.size() * 2, bytes, "?",
               sizeof(char16_t), replaced)) {
    bytes.clear();
    return CodePageConversion::kUnavailable;
  }
  return replaced ? CodePageConversion::kReplaced : CodePageConversion::kExact;
}

CodePageConversion DecodeCodePage(uint32_t codePage, std::string_view bytes, std::u16string& text) {
  text.clear();
  if (codePage == kCodePageUtf8) {
    text = FromUtf8(bytes);
    // U+FFFD may stand in the input itself; only a difference shows a replacement.
    const bool replaced = text.find(u'\uFFFD') != std::u16string::npos && ToUtf8(text) != bytes;
    return replaced ? CodePageConversion::kReplaced : CodePageConversion::kExact;
  }
  const Converter converter = OpenConverter(Utf16Name(), IconvName(codePage).c_str());
  if (!converter) return CodePageConversion::kUnavailable;
  if (bytes.empty()) return CodePageConversion::kExact;
  // One U+FFFD per invalid byte, so that the next well-formed character is kept.
  const char16_t replacement = u'\uFFFD';
  bool replaced = false;
  if (!Convert(converter, bytes.data(), bytes.size(), text,
               std::string_view(reinterpret_cast<const char*>(&replacement), 2), 1, replaced)) {
    text.clear();
    return CodePageConversion::kUnavailable;
  }
  return replaced ? CodePageConversion::kReplaced : CodePageConversion::kExact;
}

}  // namespace platform
