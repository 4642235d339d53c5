#pragma once

#include <string>
#include <string_view>

namespace platform {

// Lossless where the input is well formed; an unpaired surrogate or an invalid UTF-8
// sequence becomes U+FFFD, so that a damaged value never stops a run.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
// The same, saying whether any byte was not well-formed UTF-8 (and replaced), so that
// a caller that must know costs no second pass.
std::u16string FromUtf8(std::string_view bytes, bool& replaced);

#ifdef _WIN32
inline const wchar_t* AsWide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline std::u16string FromWide(const wchar_t* text, size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
#endif

}  // namespace platform
