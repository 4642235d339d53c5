#include <windows.h>

#include <climits>

#include "platform/code_page.h"

namespace platform {
namespace {

// WideCharToMultiByte refuses the used-default flag for these code pages
// (ERROR_INVALID_PARAMETER): the UTF code pages, the ISO-2022 and ISCII families,
// GB18030 and the symbol code page.
bool ReportsUsedDefault(uint32_t codePage) {
  return !(codePage == 42 || codePage == 65000 || codePage == kCodePageUtf8 ||
           (codePage >= 50220 && codePage <= 50229) || codePage == 52936 || codePage == 54936 ||
           (codePage >= 57002 && codePage <= 57011));
}

}  // namespace

uint32_t AnsiCodePage() { return GetACP(); }

bool IsCodePageAvailable(uint32_t codePage) { return IsValidCodePage(codePage) != FALSE; }

CodePageConversion EncodeCodePage(uint32_t codePage, std::u16string_view text, std::string& bytes) {
  bytes.clear();
  if (!IsCodePageAvailable(codePage) || text.size() > INT_MAX)
    return CodePageConversion::kUnavailable;
  if (text.empty()) return CodePageConversion::kExact;
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());

  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = ReportsUsedDefault(codePage) ? &usedDefault : nullptr;
  const int size =
      WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, usedDefaultOut);
  if (size <= 0) return CodePageConversion::kUnavailable;
  bytes.resize(static_cast<size_t>(size));
  if (WideCharToMultiByte(codePage, 0, wide, length, bytes.data(), size, nullptr, usedDefaultOut) !=
      size) {
    bytes.clear();
    return CodePageConversion::kUnavailable;
  }
  bool replaced = usedDefault != FALSE;
  if (codePage == kCodePageUtf8) {
    // UTF-8 has no default character; an unpaired surrogate becomes U+FFFD, which the
    // strict measure reveals.
    SetLastError(ERROR_SUCCESS);
    replaced = WideCharToMultiByte(codePage, WC_ERR_INVALID_CHARS, wide, length, nullptr, 0,
                                   nullptr, nullptr) == 0 &&
               GetLastError() == ERROR_NO_UNICODE_TRANSLATION;
  }
  return replaced ? CodePageConversion::kReplaced : CodePageConversion::kExact;
}

CodePageConversion DecodeCodePage(uint32_t codePage, std::string_view bytes, std::u16string& text) {
  text.clear();
  if (!IsCodePageAvailable(codePage) || bytes.size() > INT_MAX)
    return CodePageConversion::kUnavailable;
  if (bytes.empty()) return CodePageConversion::kExact;
  const int length = static_cast<int>(bytes.size());

  // The strict measure only tells whether anything will be replaced; the conversion
  // itself keeps the system's default behaviour. Code pages that refuse the strict
  // flag (ERROR_INVALID_FLAGS) count as exact.
  SetLastError(ERROR_SUCCESS);
  const bool replaced =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0) == 0 &&
      GetLastError() == ERROR_NO_UNICODE_TRANSLATION;

  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return CodePageConversion::kUnavailable;
  text.resize(static_cast<size_t>(size));
  if (MultiByteToWideChar(codePage, 0, bytes.data(), length,
                          reinterpret_cast<wchar_t*>(text.data()), size) != size) {
    text.clear();
    return CodePageConversion::kUnavailable;
  }
  return replaced ? CodePageConversion::kReplaced : CodePageConversion::kExact;
}

}  // namespace platform
