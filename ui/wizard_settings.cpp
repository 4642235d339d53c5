/*
 * Loads and stores the wizard pages' remembered choices under a registry key, one named value per
 * field. Read builds a whole WizardSettings, and each field falls back to a default when its value
 * is missing, unreadable or out of range. The filter defaults depend on Outlook's major version.
 * Each Write overload stores one page's group under the same names Read uses, with booleans stored
 * as DWORDs 0 or 1.
 */
#include "ui/wizard_settings.h"

#include "engine/core/item_filter.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/text_case.h"
#include "engine/core/time_zone_name.h"
#include "engine/import/import_options.h"
#include "platform/little_endian.h"
#include "platform/registry.h"

namespace mirelo {
namespace {

// The longest texts the pages' fields hold (a path of MAX_PATH with its terminator,
// an encoding name of 255 characters). A longer stored value is not cut: a cut path
// names another folder, so the default is safer.
constexpr size_t kExportFolderLimit = 259;
constexpr size_t kEncodingLimit = 255;

// Both label bits, cleared together when Outlook has no labels.
constexpr uint32_t kLabelFilterBits = kFilterExcludeLabels | kFilterIncludeLabels;
constexpr uint32_t kBirthdayAndAnniversary = 384;  // labels 8 and 9

const std::u16string kExportFolder = u"Appointments.Export.Folder";
const std::u16string kExportOneFile = u"Appointments.Export.OneFile";
const std::u16string kExportFormat = u"Appointments.Export.Format";
const std::u16string kExportEncoding = u"Appointments.Export.Encoding";
const std::u16string kExportOverwrite = u"Appointments.Export.Overwrite";
const std::u16string kExportFilter = u"Appointments.Export.Filter";
const std::u16string kExportFilterCategories = u"Appointments.Export.Filter.Categories";
const std::u16string kExportFilterLabels = u"Appointments.Export.Filter.Labels";
const std::u16string kExportOpenFolder = u"Appointments.Export.OpenFolder";
const std::u16string kExportOpenMail = u"Appointments.Export.OpenMail";
const std::u16string kImportFolder = u"Appointments.Import.Folder";
const std::u16string kImportConflict = u"Appointments.Import.ConflictResolution";
const std::u16string kImportTzDefault = u"Appointments.Import.TZDefault";
const std::u16string kImportTz = u"Appointments.Import.TZ";
const std::u16string kImportTzName = u"Appointments.Import.TZName";
const std::u16string kImportFilter = u"Appointments.Import.Filter";
const std::u16string kImportFilterCategories = u"Appointments.Import.Filter.Categories";
const std::u16string kImportFilterLabels = u"Appointments.Import.Filter.SubjectLabels";
const std::u16string kImportOpenFolder = u"Appointments.Import.OpenFolder";

// The error code is dropped, so any failure to read gives the default.
uint32_t ReadDword(const platform::RegistryKey& key, const std::u16string& name,
                   uint32_t defaultValue) {
  std::error_code error;
  return key.ReadDword(name, error).value_or(defaultValue);
}

bool ReadBool(const platform::RegistryKey& key, const std::u16string& name, bool defaultValue) {
  // A boolean is a DWORD in which any non-zero value is true; the default goes in as 1 or 0.
  return ReadDword(key, name, defaultValue ? 1 : 0) != 0;
}

// Older versions stored a few numbers with another type; their first four bytes
// still carry the number.
std::optional<uint32_t> ReadFirstFourBytes(const platform::RegistryKey& key,
                                           const std::u16string& name) {
  std::error_code error;
  const auto bytes = key.ReadBytes(name, error);
  // Joins two 16-bit halves, low half first. The bytes 01 00 00 00 give 1. A value shorter than
  // four bytes gives nothing, so the caller's default applies.
  if (!bytes || bytes->size() < 4) return std::nullopt;
  return static_cast<uint32_t>(platform::GetUint16(*bytes, 0)) |
         (static_cast<uint32_t>(platform::GetUint16(*bytes, 2)) << 16);
}

std::u16string ReadString(const platform::RegistryKey& key, const std::u16string& name,
                          const std::u16string& defaultValue, size_t limit = std::u16string::npos) {
  std::error_code error;
  auto text = key.ReadString(name, error);
  // A value longer than the limit is replaced whole by the default rather than cut. With no limit,
  // every stored string is taken.
  if (!text || text->size() > limit) return defaultValue;
  return std::move(*text);
}

std::u16string ReadEncoding(const platform::RegistryKey& key,
                            const std::vector<SupportedEncoding>& encodings) {
  // With no encodings offered there is nothing to match, so the result is empty.
  if (encodings.empty()) return {};
  // Case is ignored by upper-casing both sides, and the list's own spelling is returned. Stored
  // "utf-8" against an entry "UTF-8" gives "UTF-8".
  const std::u16string stored = UpperCase(ReadString(key, kExportEncoding, u"", kEncodingLimit));
  for (const auto& encoding : encodings) {
    if (UpperCase(encoding.listName) == stored) return encoding.listName;
  }
  // A missing, too long or unknown name gives the first entry.
  return encodings.front().listName;
}

FilterSettings ReadFilter(const platform::RegistryKey& key, const std::u16string& flags,
                          const std::u16string& categories, const std::u16string& labels,
                          const FilterSettings& defaults) {
  // Each of the three parts falls back on its own, so a stored flags value can sit beside default
  // categories.
  return {ReadDword(key, flags, defaults.flags), ReadString(key, categories, defaults.categories),
          ReadDword(key, labels, defaults.labelMask)};
}

std::u16string ZoneDisplayName(const TimeZoneRule& zone) {
  std::u16string name;
  // A zero result is taken to mean a name was found. Otherwise the name is built from the zone
  // itself.
  if (FindTimezoneName(zone, name) == 0) return name;
  return GmtDisplayName(zone);
}

WizardSettings::ImportOptions ReadImportOptions(const platform::RegistryKey& key) {
  WizardSettings::ImportOptions options;
  const uint32_t conflict =
      ReadDword(key, kImportConflict, static_cast<uint32_t>(ConflictMode::kDuplicate));
  // Anything the page does not offer imports duplicates, as the page shows it.
  for (const ConflictMode mode : {ConflictMode::kReplace, ConflictMode::kLeave})
    if (conflict == static_cast<uint32_t>(mode)) options.conflictResolution = mode;
  // The flag is read by its first four bytes, so values stored with another type still read. A
  // missing flag means the system zone.
  options.useSystemZone = ReadFirstFourBytes(key, kImportTzDefault).value_or(1) != 0;
  // The system zone is fetched in every case. It then stands as the zone when the stored rule is
  // missing or does not parse.
  GetSystemTimezone(options.zone);
  // With the system zone in use, the stored rule and name are ignored and the name is derived
  // afresh.
  if (options.useSystemZone) {
    options.zoneName = ZoneDisplayName(options.zone);
    return options;
  }
  std::error_code error;
  if (const auto bytes = key.ReadBinary(kImportTz, error)) {
    if (const auto stored = ParseTimeZoneRule(*bytes)) options.zone = *stored;
  }
  auto name = key.ReadString(kImportTzName, error);
  // A stored name is kept even when the rule failed to parse; only a missing name is derived from
  // the zone in hand.
  options.zoneName = name ? std::move(*name) : ZoneDisplayName(options.zone);
  return options;
}

void WriteBool(const platform::RegistryKey& key, const std::u16string& name, bool value) {
  key.WriteDword(name, value ? 1 : 0);
}

}  // namespace

FilterSettings DefaultExportFilter(int32_t outlookVersion) {
  FilterSettings filter{85, u"Holiday", kBirthdayAndAnniversary};
  // Versions 12 and later start with other flags and no categories. Versions below 10 then lose
  // the label bits, so version 9 gives 85 without those bits and a zero label mask.
  if (outlookVersion >= 12) filter = {81, u"", kBirthdayAndAnniversary};
  // Outlook 2000 has no calendar labels.
  if (outlookVersion < 10) {
    filter.flags &= ~kLabelFilterBits;
    filter.labelMask = 0;
  }
  return filter;
}

FilterSettings DefaultImportFilter(int32_t outlookVersion) {
  // Unlike export, no version clears the label bits here; versions below 12 get 21 and "Holiday".
  if (outlookVersion >= 12) return {17, u"", kBirthdayAndAnniversary};
  return {21, u"Holiday", kBirthdayAndAnniversary};
}

WizardSettings WizardSettings::Read(const platform::RegistryKey& key, int32_t outlookVersion,
                                    const std::vector<SupportedEncoding>& encodings) {
  WizardSettings settings;
  settings.exportPage.folder = ReadString(key, kExportFolder, u"", kExportFolderLimit);
  settings.exportPage.oneFile = ReadBool(key, kExportOneFile, true);
  // Any other number writes iCalendar, as the page shows it.
  settings.exportOptions.format =
      ReadFirstFourBytes(key, kExportFormat) == static_cast<uint32_t>(CalendarVersion::kVCalendar10)
          ? CalendarVersion::kVCalendar10
          : CalendarVersion::kICalendar20;
  settings.exportOptions.encoding = ReadEncoding(key, encodings);
  settings.exportOptions.overwrite = ReadBool(key, kExportOverwrite, false);
  settings.exportFilter = ReadFilter(key, kExportFilter, kExportFilterCategories,
                                     kExportFilterLabels, DefaultExportFilter(outlookVersion));
  settings.exportFinish.openFolder = ReadBool(key, kExportOpenFolder, true);
  settings.exportFinish.openMail = ReadBool(key, kExportOpenMail, false);

  // The import folder has no length limit, unlike the export folder.
  settings.importPage.folder = ReadString(key, kImportFolder, u"");
  settings.importOptions = ReadImportOptions(key);
  settings.importFilter = ReadFilter(key, kImportFilter, kImportFilterCategories,
                                     kImportFilterLabels, DefaultImportFilter(outlookVersion));
  settings.importFinish.openFolder = ReadBool(key, kImportOpenFolder, true);
  return settings;
}

void WizardSettings::Write(const platform::RegistryKey& key, const ExportPage& page) {
  key.WriteString(kExportFolder, page.folder);
  WriteBool(key, kExportOneFile, page.oneFile);
}

void WizardSettings::Write(const platform::RegistryKey& key, const ExportOptions& options) {
  // Any format other than vCalendar 1.0 is written as iCalendar 2.0, matching what Read gives back
  // for such a number.
  key.WriteDword(kExportFormat,
                 static_cast<uint32_t>(options.format == CalendarVersion::kVCalendar10
                                           ? CalendarVersion::kVCalendar10
                                           : CalendarVersion::kICalendar20));
  key.WriteString(kExportEncoding, options.encoding);
  WriteBool(key, kExportOverwrite, options.overwrite);
}

void WizardSettings::WriteExportFilter(const platform::RegistryKey& key,
                                       const FilterSettings& filter) {
  // The three parts go to separate values under the names ReadFilter reads.
  key.WriteDword(kExportFilter, filter.flags);
  key.WriteString(kExportFilterCategories, filter.categories);
  key.WriteDword(kExportFilterLabels, filter.labelMask);
}

void WizardSettings::Write(const platform::RegistryKey& key, const ExportFinish& finish) {
  WriteBool(key, kExportOpenFolder, finish.openFolder);
  WriteBool(key, kExportOpenMail, finish.openMail);
}

void WizardSettings::Write(const platform::RegistryKey& key, const ImportPage& page) {
  key.WriteString(kImportFolder, page.folder);
}

void WizardSettings::Write(const platform::RegistryKey& key, const ImportOptions& options) {
  key.WriteDword(kImportConflict, static_cast<uint32_t>(options.conflictResolution));
  // The rule and name are written even when the system zone is in use; Read then ignores them.
  WriteBool(key, kImportTzDefault, options.useSystemZone);
  key.WriteBinary(kImportTz, SerializeTimeZoneRule(options.zone));
  key.WriteString(kImportTzName, options.zoneName);
}

void WizardSettings::WriteImportFilter(const platform::RegistryKey& key,
                                       const FilterSettings& filter) {
  key.WriteDword(kImportFilter, filter.flags);
  key.WriteString(kImportFilterCategories, filter.categories);
  key.WriteDword(kImportFilterLabels, filter.labelMask);
}

void WizardSettings::Write(const platform::RegistryKey& key, const ImportFinish& finish) {
  WriteBool(key, kImportOpenFolder, finish.openFolder);
}

}  // namespace mirelo
