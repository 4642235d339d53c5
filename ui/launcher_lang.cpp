/*
 * Wraps a loaded language file for the launcher. The load calls pass straight to the
 * LoadedLangFile member. GetText reads one value from that file's path through the profile reader,
 * unescapes it and copies it into the caller's wide buffer. Failures go to the LogLine given at
 * construction instead of being returned. InitLang takes the language id from the settings and
 * searches a folder for it.
 */
#include "ui/launcher_lang.h"

#include <windows.h>

#include <algorithm>

#include "engine/core/log.h"
#include "platform/library.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "ui/lang_escapes.h"
#include "ui/settings.h"

namespace mirelo::launcher {
namespace {

constexpr size_t kTextCapacity = 4096;

}  // namespace

bool CLang::Load(const std::u16string& path, const std::u16string& prefix) {
  return file_.Load(path, prefix);
}

bool CLang::LoadByLang(const std::u16string& langid, const std::u16string& folder,
                       const std::u16string& mask, const std::u16string& prefix) {
  return file_.LoadByLang(langid, folder, mask, prefix);
}

void CLang::Unload() { file_.Unload(); }

void CLang::GetText(const wchar_t* key, const wchar_t* section, wchar_t* buffer,
                    size_t size) const {
  // The buffer is emptied first, so every later return leaves an empty string in it.
  if (!buffer || size == 0) return;
  buffer[0] = L'\0';
  if (!key) {
    log_(kLevelError, "CLang.GetText", "assert - key is null");
    return;
  }
  const bool hasSection = section && *section;
  if (!hasSection && file_.prefix.empty()) {
    log_(kLevelError, "CLang.GetText", "assert - section is empty");
    return;
  }
  const std::u16string sectionPart =
      hasSection ? platform::FromWide(section, wcslen(section)) : std::u16string();
  // The section is the prefix alone, the given section alone, or both joined by a dot. For
  // example, prefix "MireloLauncher.exe" with section "Errors" gives "MireloLauncher.exe.Errors".
  const std::u16string sectionName =
      !hasSection ? file_.prefix
                  : (file_.prefix.empty() ? sectionPart : file_.prefix + u"." + sectionPart);
  const std::u16string keyName = platform::FromWide(key, wcslen(key));

  std::u16string text;
  if (!file_.path.empty()) {
    if (auto stored = ReadProfileValue(file_.path, sectionName, keyName, kTextCapacity)) {
      text = UnescapeLangText(*stored);
    }
  }
  if (text.empty()) {
    log_(kLevelWarning, "CLang.GetText",
         "value(key=\"" + platform::ToUtf8(keyName) + "\", section=\"" +
             platform::ToUtf8(sectionName) + "\") is empty or not found");
    return;
  }
  // At most size - 1 characters are copied, to keep room for the terminator. With size 4 and the
  // text "Hello", "Hel" is stored. The cast relies on wchar_t and char16_t both being 16 bits.
  const size_t length = std::min(text.size(), size - 1);
  std::copy_n(reinterpret_cast<const wchar_t*>(text.data()), length, buffer);
  buffer[length] = L'\0';
}

bool InitLang(CLang& lang, const std::u16string& launcherFolder, const LogLine& log) {
  const std::u16string langid = PreferredLangId();
  if (lang.LoadByLang(langid, launcherFolder, u"*.ini", kLauncherLangPrefix)) return true;
  log(kLevelError, "InitLang", "cant find lang file for lang=" + platform::ToUtf8(langid));
  return false;
}

bool InitLang(CLang& lang, const LogLine& log) {
  return InitLang(lang, platform::PathToText(platform::ModuleDirectory()), log);
}

}  // namespace mirelo::launcher
