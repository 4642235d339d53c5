#pragma once

#include <string>

namespace mirelo {

// Values of the product key (HKEY_CURRENT_USER "Software\Tavrin\Mirelo Desk").
inline constexpr const char16_t* kSettingLang = u"LANG";
inline constexpr const char16_t* kSettingLangFile = u"LANG_";
// The language when neither the user nor the machine names one.
inline constexpr const char16_t* kDefaultLangId = u"EN";

// A string of the product key under HKEY_LOCAL_MACHINE (`machineWide`) or
// HKEY_CURRENT_USER; `defaultValue` when the key or value is missing or the value is
// not a string. Registry errors are not reported: a setting is a convenience.
std::u16string GetSettingString(const std::u16string& name, const std::u16string& defaultValue,
                                bool machineWide);

// Stores a string under the current user's product key, only when that key exists:
// the key is the add-in's, made when the add-in runs, and no one else creates it.
void SetSettingString(const std::u16string& name, const std::u16string& value);

// The language code the user chose: LANG of the current user, else of the machine,
// else "EN".
std::u16string PreferredLangId();

// Whether the toolbar carries the debug button: "DebugButton" under
// HKEY_CURRENT_USER "Software\Tavrin\Mirelo", a non-zero REG_DWORD.
bool IsDebugButtonEnabled();

// The support library's language callback: the preferred language code, at most 255
// characters, in storage that lives until the next call.
extern "C" const char16_t* LanguageCallback();

}  // namespace mirelo
