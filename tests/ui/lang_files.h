#pragma once

// Language files for the tests, written as the build writes the shipped ones.
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/utf.h"
#include "tests/support/temp_dir.h"

namespace mirelo::test {

// UTF-16LE with a byte-order mark, lines ending in CR LF.
inline void WriteLangFile(const std::filesystem::path& file, const std::u16string& text) {
  std::string bytes = "\xff\xfe";
  for (char16_t unit : text) {
    if (unit == u'\n') {
      bytes += '\r';
      bytes += '\0';
    }
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteFile(file, bytes);
}

inline std::u16string VersionBlock(const std::u16string& lang, const std::u16string& langid) {
  return u"[version]\nsignature=Tavrin.LangIniFile\nlang=" + lang + u"\nlangid=" + langid + u"\n";
}

inline std::u16string PathText(const std::filesystem::path& path) {
  return platform::FromWide(path.c_str(), path.native().size());
}

// The folder of the test program: the build's bin folder, where the shipped
// language files lie.
inline std::u16string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return platform::FromWide(path.c_str(), path.find_last_of(L"\\/"));
}

}  // namespace mirelo::test
