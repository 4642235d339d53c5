#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr uint32_t kCodePageUtf8 = 65001;

// How a conversion between Unicode and a code page went.
enum class CodePageConversion {
  kExact,        // every character (or byte) had its counterpart
  kReplaced,     // some had none: the code page's default character ("?") stands in
                 // when encoding, U+FFFD when decoding; the rest is converted
  kUnavailable,  // the system cannot convert with this code page; the output is empty
};

// The code page of the system's narrow text: GetACP() on Windows. Natively it is
// 65001 unless a test sets another (platform/ansi_code_page_native.h).
uint32_t AnsiCodePage();

// True when the system converts with `codePage`: IsValidCodePage on Windows, an
// iconv converter natively.
bool IsCodePageAvailable(uint32_t codePage);

// Unicode text to bytes in `codePage`, the way WideCharToMultiByte does it with flags 0
// (on Windows it is that call; natively iconv). `bytes` is replaced.
CodePageConversion EncodeCodePage(uint32_t codePage, std::u16string_view text, std::string& bytes);

// Bytes in `codePage` to Unicode text, the way MultiByteToWideChar does it with flags 0.
// `text` is replaced.
CodePageConversion DecodeCodePage(uint32_t codePage, std::string_view bytes, std::u16string& text);

}  // namespace platform
