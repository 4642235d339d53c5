#include "engine/lumo_engine.h"

namespace mirelo {

CLumoEngine::CLumoEngine(std::shared_ptr<outlook::Application> application, int32_t outlookVersion)
    : application_(std::move(application)) {
  // A failure leaves the key closed and is deliberately not reported: the wizards
  // work without stored settings.
  std::error_code ignored;
  settingsKey_ = platform::RegistryKey::Create(platform::RegistryRoot::CurrentUser,
                                               SettingsKeyPath(), kSettingsKeyAccess, ignored);
  export_.OutlookVersion = outlookVersion;
}

CLumoEngine::~CLumoEngine() { settingsKey_.Close(); }

}  // namespace mirelo
