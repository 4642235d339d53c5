/*
 * Picks the add-in's language from the LANG and LANG_ settings and the language files in a folder.
 * It tries the remembered file first, then searches for a file by language id. LANG is taken from
 * the current user, and it is reset from the machine value or the default when the user has none.
 */
#include "ui/lang_selection.h"

#include "engine/core/log.h"
#include "platform/library.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "ui/settings.h"

namespace mirelo {

bool SelectAddinLanguage(CLang& lang, const std::u16string& addinFolder) {
  std::u16string langid = GetSettingString(kSettingLang, u"", false);
  std::u16string fileName = GetSettingString(kSettingLangFile, u"", false);
  // An empty user LANG counts as no user choice yet. The fallback is copied to the user and the
  // remembered file name is dropped with it.
  if (langid.empty()) {
    langid = GetSettingString(kSettingLang, u"", true);
    if (langid.empty()) langid = kDefaultLangId;
    fileName.clear();
    SetSettingString(kSettingLang, langid);
    SetSettingString(kSettingLangFile, fileName);
  }

  if (!fileName.empty()) {
    // The remembered file is kept only if it loads and its own language id matches LANG, compared
    // without regard to case.
    if (lang.Load(addinFolder + u"\\" + fileName, kAddinLangPrefix) &&
        CompareStringOrdinal(platform::AsWide(lang.LangId()), -1, platform::AsWide(langid), -1,
                             TRUE) == CSTR_EQUAL) {
      return true;
    }
    // The remembered file is gone or now holds another language.
    SetSettingString(kSettingLangFile, u"");
    lang.Unload();
  }

  // After a search, the loaded file's own id and its name are written back, so the next connect
  // can take the remembered-file path.
  if (lang.LoadByLang(langid, addinFolder, kLangFileMask, kAddinLangPrefix)) {
    SetSettingString(kSettingLang, lang.LangId());
    SetSettingString(kSettingLangFile, lang.FileName());
    return true;
  }
  LogError("CConnect::OnConnection", 0, "cant find lang file for lang=%s",
           platform::ToUtf8(langid).c_str());
  return false;
}

bool SelectAddinLanguage(CLang& lang) {
  return SelectAddinLanguage(lang, platform::PathToText(platform::ModuleDirectory()));
}

}  // namespace mirelo
