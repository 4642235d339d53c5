#pragma once

#include <string>

#include "ui/lang.h"

namespace mirelo {

// The add-in's section prefix and the language files' names beside it.
inline constexpr const char16_t* kAddinLangPrefix = u"Mirelo.dll";
inline constexpr const char16_t* kLangFileMask = u"*.ini";

// Chooses the add-in's language when Outlook connects it: the file remembered in
// LANG_ when it still carries the language LANG names, else the first file of
// `addinFolder` with that language (LANG of the user, else of the machine, else
// "EN"); both values are written back. False, logged, when no file has the
// language: the add-in then runs with empty texts rather than not at all.
bool SelectAddinLanguage(CLang& lang, const std::u16string& addinFolder);
// The same among the files beside the add-in's own module.
bool SelectAddinLanguage(CLang& lang);

}  // namespace mirelo
