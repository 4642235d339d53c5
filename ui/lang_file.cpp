/*
 * Reads language INI files through GetPrivateProfileStringW. ReadProfileValue is the single read
 * path. ReadLangFileVersion checks a file's [version] block with it, and FindLangFiles scans a
 * folder and keeps only the files that pass that check. LoadedLangFile loads one such file by path
 * or by code and keeps its path, name, code and section prefix. Load and LoadByLang both begin
 * with Unload, so a failure leaves the object empty rather than still holding the previous file.
 */
#include "ui/lang_file.h"

#include <windows.h>

#include "platform/unique_handle.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// A value can never equal this: it tells an absent key from an empty value, which
// the reader's return value does not.
constexpr char16_t kAbsent[] = u"{5F4C4C8D-1403-45a5-8C32-26716DAFE5DD}";

// "lang" and "langid" are names and codes, never longer than this.
constexpr size_t kVersionValueCapacity = 128;

// Lets UniqueHandle close a search with FindClose and treat INVALID_HANDLE_VALUE, FindFirstFileW's
// failure value, as empty.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Type handle) noexcept { FindClose(handle); }
};

}  // namespace

std::optional<std::u16string> ReadProfileValue(const std::u16string& file,
                                               const std::u16string& section,
                                               const std::u16string& key, size_t capacity) {
  std::wstring buffer(capacity, L'\0');
  // The returned length excludes the terminator, and FromWide takes exactly that many characters.
  const DWORD length = GetPrivateProfileStringW(
      platform::AsWide(section), platform::AsWide(key), platform::AsWide(kAbsent), buffer.data(),
      static_cast<DWORD>(buffer.size()), platform::AsWide(file));
  std::u16string value = platform::FromWide(buffer.data(), length);
  if (value == kAbsent) return std::nullopt;
  return value;
}

std::optional<LangFileInfo> ReadLangFileVersion(const std::u16string& path) {
  const auto signature = ReadProfileValue(path, u"version", u"signature", kVersionValueCapacity);
  // The TRUE argument makes the ordinal comparison ignore case.
  if (!signature ||
      CompareStringOrdinal(platform::AsWide(*signature), -1, platform::AsWide(kLangFileSignature),
                           -1, TRUE) != CSTR_EQUAL) {
    return std::nullopt;
  }
  auto lang = ReadProfileValue(path, u"version", u"lang", kVersionValueCapacity);
  auto langid = ReadProfileValue(path, u"version", u"langid", kVersionValueCapacity);
  // Both the name and the code must be present and non-empty; otherwise the file is not a language
  // file.
  if (!lang || lang->empty() || !langid || langid->empty()) return std::nullopt;
  return LangFileInfo{path, std::move(*lang), std::move(*langid)};
}

std::vector<LangFileInfo> FindLangFiles(const std::u16string& folder, const std::u16string& mask) {
  std::vector<LangFileInfo> found;
  WIN32_FIND_DATAW entry{};
  platform::UniqueHandle<FindHandleTraits> scan(
      FindFirstFileW(platform::AsWide(folder + u"\\" + mask), &entry));
  // No match or an unreadable folder gives an empty list.
  if (!scan) return found;
  do {
    // Directories are skipped, and files that fail the version check are dropped without a log.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::u16string name = platform::FromWide(entry.cFileName, wcslen(entry.cFileName));
    if (auto info = ReadLangFileVersion(folder + u"\\" + name)) found.push_back(std::move(*info));
  } while (FindNextFileW(scan.Get(), &entry));
  return found;
}

bool LoadedLangFile::Load(const std::u16string& file, const std::u16string& sectionPrefix) {
  Unload();
  auto info = ReadLangFileVersion(file);
  if (!info) return false;
  path = file;
  lang = std::move(info->lang);
  langid = std::move(info->langid);
  prefix = sectionPrefix;
  return true;
}

bool LoadedLangFile::LoadByLang(const std::u16string& code, const std::u16string& folder,
                                const std::u16string& mask, const std::u16string& sectionPrefix) {
  Unload();
  // The first match in scan order wins. Load reads its version block again, and without a match
  // the object stays empty.
  for (const auto& candidate : FindLangFiles(folder, mask)) {
    if (CompareStringOrdinal(platform::AsWide(candidate.langid), -1, platform::AsWide(code), -1,
                             TRUE) == CSTR_EQUAL)
      return Load(candidate.path, sectionPrefix);
  }
  return false;
}

void LoadedLangFile::Unload() {
  path.clear();
  lang.clear();
  langid.clear();
  prefix.clear();
}

std::u16string FileNamePart(const std::u16string& path) {
  // Both separators count, so "C:\lang/de.ini" gives "de.ini", and a path with neither is returned
  // whole.
  const size_t separator = path.find_last_of(u"\\/");
  return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

}  // namespace mirelo
