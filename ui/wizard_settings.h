#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/calendar_version.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/time_zone_rule.h"
#include "engine/import/import_options.h"

namespace platform {
class RegistryKey;
}

namespace mirelo {

// A filter page's stored part; the dates are chosen afresh on each visit.
struct FilterSettings {
  uint32_t flags = 0;
  std::u16string categories;
  uint32_t labelMask = 0;
  bool operator==(const FilterSettings&) const = default;
};

// What the wizard pages remember between runs, grouped by the page that stores each
// group when the user confirms it: a cancelled page leaves its group as it was.
// Read fills every group; each Write stores one. Both go through the engine's
// settings key, which may be closed: then reads give the defaults and writes store
// nothing.
struct WizardSettings {
  struct ExportPage {  // "Next" and "Export All" of the export page
    std::u16string folder;
    bool oneFile = true;
  };
  struct ExportOptions {  // "OK" of the export options
    CalendarVersion format = CalendarVersion::kICalendar20;
    std::u16string encoding;
    bool overwrite = false;
  };
  struct ExportFinish {  // the export finish page, when it closes
    bool openFolder = true;
    bool openMail = false;
  };
  struct ImportPage {  // "Next" and "Import All" of the import page
    std::u16string folder;
  };
  struct ImportOptions {  // "OK" of the import options
    ConflictMode conflictResolution = ConflictMode::kDuplicate;
    bool useSystemZone = true;
    // The system's zone and its name when `useSystemZone` is set.
    TimeZoneRule zone;
    std::u16string zoneName;
  };
  struct ImportFinish {  // the import finish page, when it closes
    bool openFolder = true;
  };

  ExportPage exportPage;
  ExportOptions exportOptions;
  FilterSettings exportFilter;
  ExportFinish exportFinish;
  ImportPage importPage;
  ImportOptions importOptions;
  FilterSettings importFilter;
  ImportFinish importFinish;

  // `outlookVersion` is Outlook's major version (9 for Outlook 2000); the filters'
  // defaults depend on it. `encodings` is the list the options offer: a stored name
  // it lacks reads as its first entry.
  static WizardSettings Read(const platform::RegistryKey& key, int32_t outlookVersion,
                             const std::vector<SupportedEncoding>& encodings);

  static void Write(const platform::RegistryKey& key, const ExportPage& page);
  static void Write(const platform::RegistryKey& key, const ExportOptions& options);
  static void WriteExportFilter(const platform::RegistryKey& key, const FilterSettings& filter);
  static void Write(const platform::RegistryKey& key, const ExportFinish& finish);
  static void Write(const platform::RegistryKey& key, const ImportPage& page);
  static void Write(const platform::RegistryKey& key, const ImportOptions& options);
  static void WriteImportFilter(const platform::RegistryKey& key, const FilterSettings& filter);
  static void Write(const platform::RegistryKey& key, const ImportFinish& finish);
};

// The filters a user starts with, by Outlook's major version.
FilterSettings DefaultExportFilter(int32_t outlookVersion);
FilterSettings DefaultImportFilter(int32_t outlookVersion);

}  // namespace mirelo
