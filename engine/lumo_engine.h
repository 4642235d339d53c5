#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/settings_key.h"
#include "engine/export/vcal_export.h"
#include "engine/import/vcal_import.h"
#include "platform/registry.h"

namespace mirelo {

namespace outlook {
class Application;
}

// The engine object, above both engines: owns them and the settings key for the life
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
