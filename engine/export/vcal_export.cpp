#include "engine/export/vcal_export.h"

#include <cstdio>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/default_strings.h"
#include "engine/core/lib_tavrin.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/application.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/explorer.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "engine/core/outlook/selection.h"
#include "engine/core/system_time_zone.h"
#include "engine/core/time_zone_name.h"
#include "engine/export/calendar_header.h"
#include "engine/export/file_naming.h"
#include "engine/export/recurrence_writer.h"
#include "platform/registry.h"
#include "platform/guid.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kHelpTopic[] = "Export_Calendar_Events_to_Files_with_Mirelo.htm";
constexpr char kTrailer[] = "END:VCALENDAR\r\n";
// Candidates name(1) ... name(N) tried before a file is given up as unnamable.
constexpr int kMaxFileNumber = 100000;

constexpr size_t kHeaderCapacity = 1024;
constexpr size_t kBlockCapacity = 64 * 1024;

std::filesystem::path PathOf(const std::u16string& text) {
#ifdef _WIN32
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
  return std::filesystem::path(platform::ToUtf8(text));
#endif
}

std::u16string TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return platform::FromUtf8(std::string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Windows file names do not differ by case; names of one run are compared that way.
std::u16string FoldCase(std::u16string text) {
  for (auto& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
  return text;
}

// Replaces each "%s" of a message text, in order.
std::u16string FormatMessage(std::u16string text, std::initializer_list<std::u16string> values) {
  size_t at = 0;
  for (const auto& value : values) {
    at = text.find(u"%s", at);
    if (at == std::u16string::npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

void LogComError(const char* source, const outlook::ComError& error) {
  LogError(source, error.Status(), "_com_error(%s), ", platform::ToUtf8(error.Description()).c_str());
}

}  // namespace

CvCalExport::CvCalExport() = default;
CvCalExport::~CvCalExport() = default;

void CvCalExport::Connect(outlook::RedemptionFactory& redemption, LumoCharConverter& converter) {
  safeItem_ = redemption.CreateSafeAppointmentItem();
  mapiUtils_ = redemption.CreateMapiUtils();
  converter_ = &converter;
}

int CvCalExport::Execute(const std::shared_ptr<outlook::Application>& application,
                         const platform::RegistryKey& settings, ExportUserInterface& ui) {
  if (!converter_) {
    LogError("CvCalExport::Execute", 0, "no character-set converter");
    return -1;
  }
  ExportOptions options;
  ExportFilter filter;
  // Back on the filter page returns to the first page with the options as they are.
  while (true) {
    if (ui.ShowExportPage(application, settings, options) != kPageOk) return 0;
    if (!options.goToFilter) break;
    const int page = ui.ShowExportFilterPage(application, settings, filter);
    if (page == kPageBack) continue;
    if (page != kPageOk) return 0;
    break;
  }
  try {
    StartRun(options, options.goToFilter, filter);
  } catch (const outlook::ComError& error) {
    LogComError("CvCalExport::Execute", error);
    return -1;
  }
  return WalkItems(application, settings, ui);
}

void CvCalExport::StartRun(const ExportOptions& options, bool filterEnabled,
                           const ExportFilter& filter) {
  options_ = options;
  if (options_.version != kICalendar20) options_.version = kVCalendar10;
  filterEnabled_ = filterEnabled;
  filter_ = filter;
  converter_->SelectByListName(options_.encoding);
  const std::u16string charset = converter_->CurrentCharsetName();
  charsetSuffix_.clear();
  // iCalendar's own character set is UTF-8; saying so again only confuses readers.
  if (!charset.empty() && !(options_.version == kICalendar20 && UpperCase(charset) == u"UTF-8"))
    charsetSuffix_ = ";CHARSET=" + platform::ToUtf8(charset);
  listSeparator_ = UserListSeparator();
  folderName_ = options_.oneFile && options_.folder ? options_.folder->Name() : u"";
  writer_.emplace(*converter_, charsetSuffix_, listSeparator_, ReadFirstDayOfWeek(OutlookVersion));
  labels_ = AppointmentLabelReader();
  header_.reserve(kHeaderCapacity);
  zones_.reserve(kBlockCapacity);
  event_.reserve(kBlockCapacity);
  file_ = platform::OutputFile();
  filePath_.clear();
  fileBroken_ = false;
  fileErrorShown_ = false;
  writtenNames_.clear();
  exportedIds_.clear();
  summary_ = ExportSummary();
  summary_.directory = options_.directory;
}

std::filesystem::path CvCalExport::Directory() const { return PathOf(options_.directory); }

int CvCalExport::WalkItems(const std::shared_ptr<outlook::Application>& application,
                           const platform::RegistryKey& settings, ExportUserInterface& ui) {
  constexpr char kSource[] = "CvCalExport::Execute";
  std::shared_ptr<outlook::Selection> selection;
  std::shared_ptr<outlook::Items> items;
  int32_t count = 0;
  try {
    if (options_.selectedOnly) {
      const auto explorer = application ? application->ActiveExplorer() : nullptr;
      selection = explorer ? explorer->GetSelection() : nullptr;
      if (!selection) {
        LogError(kSource, 0, "no selection");
        return -1;
      }
      count = selection->Count();
    } else {
      if (!options_.folder) {
        LogError(kSource, 0, "no folder");
        return -1;
      }
      items = options_.folder->GetItems();
      count = items->Count();
    }
  } catch (const outlook::ComError& error) {
    LogComError(kSource, error);
    return -1;
  }

  if (count > 0) {
    if (!BeforeExport(ui)) {
      summary_.failed = count;
    } else {
      const auto progress = ui.ShowProgress(kProgressExportTemplate);
      if (!progress) {
        LogError(kSource, 0, "the progress window cannot be created");
        DiscardItemFile();
        return -1;
      }
      progress->SetName(DefaultString("IDS_PROGR_EXPORT"));
      progress->SetRange(count);
      for (int32_t i = 1; i <= count; ++i) {
        if (progress->TakeHelpRequest()) LibTavrin().ShowContextHelp(kHelpTopic);
        if (progress->IsCancelled()) {
          summary_.skipped += count - i + 1;
          break;
        }
        std::shared_ptr<outlook::AppointmentItem> appointment;
        try {
          const auto item = options_.selectedOnly ? selection->Item(i) : items->Item(i);
          appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
          if (!appointment) {  // a mail or contact among the selected items
            ++summary_.skipped;
            continue;
          }
          if (options_.selectedOnly) {
            const std::u16string id = appointment->EntryID();
            if (!exportedIds_.insert(id).second) {
              ++summary_.skipped;
              continue;
            }
            // A series is written once, from its master, with its exceptions. Two
            // selected occurrences of one series must not write it twice.
            if (appointment->IsRecurring() &&
                appointment->RecurrenceState() != outlook::kRecurrenceMaster) {
              appointment = appointment->GetRecurrencePattern()->Parent();
              const std::u16string masterId = appointment->EntryID();
              if (masterId != id && !exportedIds_.insert(masterId).second) {
                ++summary_.skipped;
                continue;
              }
            }
          }
          outlook::Require(safeItem_).SetItem(appointment);
          if (filterEnabled_ &&
              !FilterItem(filter_, *appointment,
                          [this] { return labels_.GetAppointmentLabel(*safeItem_); },
                          listSeparator_)) {
            ++summary_.skipped;
            continue;
          }
        } catch (const outlook::ComError& error) {
          LogComError("CvCalExport::ExportItem", error);
          ++summary_.failed;
          progress->Step();
          continue;
        } catch (const std::exception&) {
          LogError("CvCalExport::ExportItem", 0, "CATCHED EXCEPTION!");
          ++summary_.failed;
          progress->Step();
          continue;
        }
        const int result = ExportItem(appointment, ui);
        if (result < 0) {
          ++summary_.failed;
          if (result == kExportNoFile && options_.oneFile) {
            summary_.failed += count - i;
            break;
          }
        } else {
          ++summary_.exported;
        }
        progress->Step();
      }
      progress->Close();
    }
  }

  if (!AfterExport(ui)) {
    // The one file is lost, and with it every item counted as written.
    summary_.failed += summary_.exported;
    summary_.exported = 0;
    summary_.files.clear();
  }
  summary_.selected = summary_.exported + summary_.failed + summary_.skipped;
  ui.ShowExportFinish(application, settings, summary_);
  return 0;
}

bool CvCalExport::BeforeExport(ExportUserInterface& ui) {
  header_.clear();
  event_.clear();
  zones_.clear();
  zoneMap_.Clear();
  if (!options_.oneFile) return true;
  // The one file is written under a temporary name and gets its own only when it is
  // complete, so that an interrupted run never leaves a partial calendar behind.
  std::string tag;
  for (const uint8_t byte : platform::NewGuidBytes()) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    tag += hex;
  }
  const auto path = Directory() / (".mirelo-" + tag + ".tmp");
  std::error_code error;
  file_ = platform::OutputFile::Create(path, platform::CreateMode::kNew, error);
  if (error) {
    ReportFileError(ui, Directory() / PathOf(NumberedFileName(MakeFileName(folderName_),
                                                              FileExtension(options_.version), 0)),
                    error);
    return false;
  }
  filePath_ = path;
  WriteHeader(options_.version, header_);
  if (options_.version == kVCalendar10) {
    // A vCalendar 1.0 file describes one zone: in one file for all items, the
    // system's, in which every series of another zone is then written as well.
    TimeZoneRule system;
    if (GetSystemTimezone(system)) {
      WriteVCalendarZone(system, header_);
      zoneMap_.Add(kSystemZoneIdentifier, system);
    } else {
      LogError("CvCalExport::BeforeExport", 0, "Cant get System Timezone Information");
    }
  }
  const bool written = WriteToFile(header_);
  header_.clear();
  if (!written) {
    DiscardItemFile();
    return false;
  }
  return true;
}

bool CvCalExport::CreateItemFile(const std::shared_ptr<outlook::AppointmentItem>& item,
                                 ExportUserInterface& ui) {
  const std::u16string name = MakeFileName(ItemFileBaseName(item->Start(), item->Subject()));
  const std::u16string extension = FileExtension(options_.version);
  std::error_code error;
  for (int n = 0; n <= kMaxFileNumber; ++n) {
    const std::u16string candidate = NumberedFileName(name, extension, n);
    // Overwriting replaces the files of earlier runs, never a file of this one.
    if (writtenNames_.count(FoldCase(candidate))) continue;
    const auto path = Directory() / PathOf(candidate);
    file_ = platform::OutputFile::Create(
        path, options_.overwrite ? platform::CreateMode::kAlways : platform::CreateMode::kNew,
        error);
    if (error == std::errc::file_exists) continue;
    if (error) {
      ReportFileError(ui, path, error);
      return false;
    }
    filePath_ = path;
    writtenNames_.insert(FoldCase(candidate));
    return true;
  }
  ReportFileError(ui, Directory() / PathOf(NumberedFileName(name, extension, 0)),
                  std::make_error_code(std::errc::file_exists));
  return false;
}

bool CvCalExport::WriteToFile(const std::string& bytes) {
  std::error_code error;
  if (file_.Write(bytes, error)) return true;
  LogError("CvCalExport::ExportItem", error.value(), "cannot write '%s': %s",
           Utf8Of(filePath_).c_str(), error.message().c_str());
  fileBroken_ = true;
  return false;
}

void CvCalExport::DiscardItemFile() {
  std::error_code ignored;
  file_.Close(ignored);
  file_ = platform::OutputFile();
  if (!filePath_.empty()) std::filesystem::remove(filePath_, ignored);
  filePath_.clear();
}

void CvCalExport::ReportFileError(ExportUserInterface& ui, const std::filesystem::path& path,
                                  const std::error_code& error) {
  LogError("CvCalExport::ExportItem", error.value(), "cannot create '%s': %s",
           Utf8Of(path).c_str(), error.message().c_str());
  // One message a run: a folder that cannot be written fails every item alike.
  if (fileErrorShown_) return;
  fileErrorShown_ = true;
  ui.ShowMessage(FormatMessage(DefaultString("IDS_ERR_CREATE_FILE"),
                               {TextOf(path), platform::FromUtf8(error.message())}),
                 DefaultString("IDS_ERR_TITLE"), MessageKind::kError);
}

int CvCalExport::ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item,
                            ExportUserInterface& ui) {
  constexpr char kSource[] = "CvCalExport::ExportItem";
  int result = kExportOk;
  try {
    if (!file_.IsOpen() && !CreateItemFile(item, ui)) return kExportNoFile;
    if (!options_.oneFile) {
      header_.clear();
      WriteHeader(options_.version, header_);
      zones_.clear();
      zoneMap_.Clear();
      zoneIdentifier_.clear();
      zoneRule_ = TimeZoneRule();
      if (!WriteToFile(header_)) result = kExportFailed;
      header_.clear();
    }
    std::optional<EventZone> zone;
    if (result == kExportOk && GenVTimezone(item)) {
      zones_.clear();
      if (options_.version == kICalendar20) {
        if (!zoneMap_.Contains(zoneIdentifier_)) {
          std::string identifier;
          converter_->ToBytes(zoneIdentifier_, identifier);
          WriteVTimezone(identifier, zoneRule_, zones_);
          zoneMap_.Add(zoneIdentifier_, zoneRule_);
        }
        zone = EventZone{zoneIdentifier_, zoneRule_};
      } else if (!options_.oneFile) {
        WriteVCalendarZone(zoneRule_, zones_);
        zoneMap_.Add(zoneIdentifier_, zoneRule_);
        zone = EventZone{zoneIdentifier_, zoneRule_};
      } else {
        // The one file already said its zone at the top; a series of another zone
        // written in its own local times would move by the difference of the two
        // offsets in every reader. It goes out in the file's zone instead, as the
        // system's local times Outlook shows. Without a zone line: UTC.
        TimeZoneRule system;
        if (zoneMap_.Contains(kSystemZoneIdentifier) && GetSystemTimezone(system))
          zone = EventZone{kSystemZoneIdentifier, system};
      }
      if (!zones_.empty() && !WriteToFile(zones_)) result = kExportFailed;
      zones_.clear();
    }
    event_.clear();
    if (result == kExportOk &&
        writer_->WriteEvent(options_.version, item, outlook::Require(safeItem_), mapiUtils_,
                            zone ? &*zone : nullptr, event_) < 0)
      result = kExportFailed;
    if (result == kExportOk && !WriteToFile(event_)) result = kExportFailed;
    if (result == kExportOk && !options_.oneFile && !WriteToFile(kTrailer)) result = kExportFailed;
  } catch (const outlook::ComError& error) {
    LogComError(kSource, error);
    result = kExportFailed;
  } catch (const std::exception&) {
    LogError(kSource, 0, "CATCHED EXCEPTION!");
    result = kExportFailed;
  }
  event_.clear();
  if (options_.oneFile) {
    // A failed write leaves the one file broken: nothing more can go into it.
    return fileBroken_ ? kExportNoFile : result;
  }
  if (!file_.IsOpen()) return result;
  std::error_code error;
  if (result == kExportOk && file_.Close(error)) {
    summary_.files.push_back(filePath_);
    filePath_.clear();
    return kExportOk;
  }
  if (error) LogError(kSource, error.value(), "cannot write '%s': %s", Utf8Of(filePath_).c_str(),
                      error.message().c_str());
  // No file of a failed item is left behind looking complete.
  DiscardItemFile();
  fileBroken_ = false;
  return kExportFailed;
}

std::optional<TimeZoneRule> CvCalExport::ItemZoneRule(
    const std::shared_ptr<outlook::AppointmentItem>& item) {
  if (!mapiUtils_) return std::nullopt;
  const outlook::PropertyTag tag = mapiUtils_->GetIDsFromNames(
      item, outlook::kPsetidAppointment, outlook::kLidTimeZoneStruct, false);
  if (tag == 0) return std::nullopt;
  const outlook::Variant bytes =
      mapiUtils_->HrGetOneProp(item, outlook::WithType(tag, outlook::kPtBinary));
  if (bytes.GetKind() != outlook::Variant::Kind::Bytes) return std::nullopt;
  return ParseTimeZoneRule(bytes.AsBytes());
}

bool CvCalExport::GenVTimezone(const std::shared_ptr<outlook::AppointmentItem>& item) {
  zoneIdentifier_.clear();
  zoneRule_ = TimeZoneRule();
  if (!item->IsRecurring()) return false;
  TimeZoneRule rule;
  std::u16string name;
  if (!GetAppointmentTimezone(item, mapiUtils_, rule, name)) {
    name.clear();
    // A series made without a named zone still carries the rule whose wall clock
    // its occurrences keep; the system's zone may have changed since.
    if (const auto own = ItemZoneRule(item)) {
      rule = *own;
    } else if (!GetSystemTimezone(rule)) {
      LogError("CvCalExport::GenVTimezone", 0, "Cant get System Timezone Information");
      return false;
    }
  }
  if (name.empty()) name = GmtDisplayName(rule);
  zoneIdentifier_ = zoneMap_.NameFor(rule, name);
  zoneRule_ = rule;
  return true;
}

bool CvCalExport::AfterExport(ExportUserInterface& ui) {
  constexpr char kSource[] = "CvCalExport::AfterExport";
  header_.clear();
  zones_.clear();
  zoneMap_.Clear();
  event_.clear();
  if (!options_.oneFile || !file_.IsOpen()) return true;
  std::error_code error;
  if (fileBroken_ || !WriteToFile(kTrailer) || !file_.Close(error)) {
    if (error) ReportFileError(ui, filePath_, error);
    DiscardItemFile();
    return false;
  }
  const std::u16string name = MakeFileName(folderName_);
  const std::u16string extension = FileExtension(options_.version);
  for (int n = 0; n <= kMaxFileNumber; ++n) {
    const auto target = Directory() / PathOf(NumberedFileName(name, extension, n));
    error = platform::RenameFile(filePath_, target, options_.overwrite);
    if (error == std::errc::file_exists) continue;
    if (error) break;
    filePath_.clear();
    summary_.files.push_back(target);
    return true;
  }
  LogError(kSource, error.value(), "cannot name the calendar file in '%s'",
           Utf8Of(Directory()).c_str());
  ReportFileError(ui, Directory() / PathOf(NumberedFileName(name, extension, 0)),
                  error ? error : std::make_error_code(std::errc::file_exists));
  DiscardItemFile();
  return false;
}

}  // namespace mirelo
