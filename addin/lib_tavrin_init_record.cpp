#include "addin/lib_tavrin_init_record.h"

#include <array>
#include <string>

#include "addin/addin_lang.h"
#include "ui/settings.h"

namespace mirelo::addin {

LibTavrinInitRecord MakeLibTavrinInitRecord(void* application) {
  LibTavrinInitRecord record;
  record.application = application;
  record.languageCallback = &LanguageCallback;
  record.versionTextCallback = &VersionTextCallback;
  record.languageCode = kDefaultLangId;
  return record;
}

extern "C" VersionTexts* VersionTextCallback(VersionTexts* texts) {
  if (!texts) return nullptr;
  // The library keeps the pointers until it asks again; the texts live as long.
  static std::array<std::u16string, 3> kept;
  try {
    const CLang& lang = AddinLang();
    kept = {lang.GetText(u"IDS_VI_FILE_DESCRIPTION"), lang.GetText(u"IDS_VI_COMMENTS"),
            lang.GetText(u"IDS_VI_LEGAL_COPYRIGHT")};
  } catch (...) {
    // An exception must not reach the library; empty texts are shown instead.
    for (auto& text : kept) text.clear();
  }
  *texts = {kept[0].c_str(), kept[1].c_str(), kept[2].c_str()};
  return texts;
}

}  // namespace mirelo::addin
