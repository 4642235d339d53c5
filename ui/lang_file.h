#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirelo {

// What marks an INI file as a language file: "[version]" with this "signature".
inline constexpr const char16_t* kLangFileSignature = u"Tavrin.LangIniFile";

// A language file found by a scan.
struct LangFileInfo {
  std::u16string path;
  std::u16string lang;    // the language's name in that language ("Deutsch")
  std::u16string langid;  // the code that settings remember ("DE")
  bool operator==(const LangFileInfo&) const = default;
};

// Reads a value through Windows' private-profile reader, which knows the INI files'
// encodings (UTF-16 with a byte-order mark, UTF-8 with one, else the ANSI code page).
// At most `capacity` - 1 characters come back, as the reader cuts them. Empty when the
// key is absent.
std::optional<std::u16string> ReadProfileValue(const std::u16string& file,
                                               const std::u16string& section,
                                               const std::u16string& key, size_t capacity);

// The "[version]" block of `path`: empty when the signature is not ours or the
// language's name or code is missing.
std::optional<LangFileInfo> ReadLangFileVersion(const std::u16string& path);

// The language files among the files "<folder>\<mask>", in the order the file system
// lists them.
std::vector<LangFileInfo> FindLangFiles(const std::u16string& folder, const std::u16string& mask);

// The language file a program has loaded, and the name its texts' sections begin
// with; all empty when none is.
struct LoadedLangFile {
  std::u16string path;
  std::u16string lang;
  std::u16string langid;
  std::u16string prefix;

  // Takes `file` when its "[version]" block is valid; empty afterwards when not.
  bool Load(const std::u16string& file, const std::u16string& sectionPrefix);
  // Loads the first file of the scan whose code is `code`, compared without case.
  bool LoadByLang(const std::u16string& code, const std::u16string& folder,
                  const std::u16string& mask, const std::u16string& sectionPrefix);
  void Unload();
};

// The part of a path after its last backslash or slash.
std::u16string FileNamePart(const std::u16string& path);

}  // namespace mirelo
