/*
 * Reads and writes string values of the product key in the registry and derives from them the
 * language code. That code is used by the add-in and by the support library's callback. A read
 * falls back to the caller's default on any failure, and writes go only to the current user's key.
 */
#include "ui/settings.h"

#include "engine/core/product.h"
#include "engine/core/settings_key.h"
#include "platform/registry.h"

namespace mirelo {
namespace {

constexpr size_t kLanguageCallbackLimit = 255;

}  // namespace

std::u16string GetSettingString(const std::u16string& name, const std::u16string& defaultValue,
                                bool machineWide) {
  std::error_code error;
  const auto root =
      machineWide ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser;
  const auto key = platform::RegistryKey::Open(root, SettingsKeyPath(), platform::kKeyRead, error);
  if (!key.IsOpen()) return defaultValue;
  return key.ReadString(name, error).value_or(defaultValue);
}

void SetSettingString(const std::u16string& name, const std::u16string& value) {
  std::error_code error;
  const auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser,
                                               SettingsKeyPath(), platform::kKeySetValue, error);
  if (key.IsOpen()) key.WriteString(name, value);
}

std::u16string PreferredLangId() {
  std::u16string lang = GetSettingString(kSettingLang, u"", false);
  if (lang.empty()) lang = GetSettingString(kSettingLang, u"", true);
  if (lang.empty()) lang = kDefaultLangId;
  return lang;
}

bool IsDebugButtonEnabled() {
  std::error_code error;
  const auto key = platform::RegistryKey::Open(
      platform::RegistryRoot::CurrentUser, std::u16string(u"Software\\") + kMakerName + u"\\Mirelo",
      platform::kKeyRead, error);
  return key.ReadDword(u"DebugButton", error).value_or(0) != 0;
}

extern "C" const char16_t* LanguageCallback() {
  static std::u16string lang;
  // The result is held in a static string so the returned pointer outlives the call. Each call
  // overwrites it, and the cut to 255 characters bounds what the library receives.
  lang = PreferredLangId().substr(0, kLanguageCallbackLimit);
  return lang.c_str();
}

}  // namespace mirelo
