#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/export/vcal_export.h"
#include "engine/import/vcal_import.h"
#include "platform/registry.h"

namespace mirelo {

namespace outlook {
class Application;
}

// KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY.
inline constexpr uint32_t kSettingsKeyAccess = 0x2001F;

// The add-in's settings key below HKEY_CURRENT_USER: "Software\<maker>\<product>".
std::u16string SettingsKeyPath();

// The engine object: owns both calendar engines and the settings key for the life
// of the add-in's connection.
class CLumoEngine {
 public:
  CLumoEngine(std::shared_ptr<outlook::Application> application, int32_t outlookVersion);
  virtual ~CLumoEngine();
  CLumoEngine(const CLumoEngine&) = delete;
  CLumoEngine& operator=(const CLumoEngine&) = delete;

  // Null when the key could not be created or opened; the engines then neither read
  // nor write stored settings.
  const platform::RegistryKey& SettingsKey() const { return settingsKey_; }
  const std::shared_ptr<outlook::Application>& Application() const { return application_; }
  CvCalImport& ImportEngine() { return import_; }
  CvCalExport& ExportEngine() { return export_; }

 private:
  CvCalImport import_;
  CvCalExport export_;
  platform::RegistryKey settingsKey_;
  std::shared_ptr<outlook::Application> application_;
};

}  // namespace mirelo
