#include "engine/export/vcal_export.h"

#include <algorithm>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/category_list.h"
#include "engine/core/default_strings.h"
#include "engine/core/exception_guard.h"
#include "engine/core/lib_tavrin.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/ole_date.h"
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
#include "engine/core/text_case.h"
#include "engine/core/text_escaping.h"
#include "engine/core/time_zone_name.h"
#include "engine/export/calendar_header.h"
#include "engine/export/export_filter.h"
#include "engine/export/file_naming.h"
#include "engine/export/line_folding.h"
#include "engine/export/recurrence_writer.h"
#include "platform/code_page.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

constexpr char kHelpTopic[] = "Export_Calendar_Events_to_Files_with_Mirelo.htm";
constexpr char kTrailer[] = "END:VCALENDAR\r\n";

constexpr size_t kHeaderCapacity = 1024;
constexpr size_t kBlockCapacity = 64 * 1024;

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

// A disk that is full, read-only or failing fails every later file as well.
bool IsDiskFailure(const std::error_code& error) {
  return error == std::errc::no_space_on_device || error == std::errc::file_too_large ||
         error == std::errc::read_only_file_system || error == std::errc::io_error;
}

// The time scale a series of zone `own` keeps its times best in, of the two a
// vCalendar 1.0 file has: the local time of its one zone (the system's) or UTC. A
// zone without daylight time is a fixed distance from UTC, exact there. A zone that
// changes clocks in the same half of the year as the system's is off only between
// the two zones' change dates in local time, but for half a year in UTC; one of the
// other hemisphere, two hours off at times in local time, one hour at most in UTC.
bool FileScaleIsLocal(const TimeZoneRule& own, const TimeZoneRule& system) {
  if (SameTimezoneRules(own, system)) return true;
  if (!HasDaylightTime(own) || !HasDaylightTime(system)) return false;
  const auto summerFirst = [](const TimeZoneRule& rule) {
    return rule.DaylightDate.month < rule.StandardDate.month;
  };
  return summerFirst(own) == summerFirst(system);
}

// The years an item's times fall in: a series' up to its end, or without end as far
// as the DAYLIGHT lines of a file go.
YearSpan ItemYears(outlook::AppointmentItem& item) {
  const auto year = [](OleDate date) {
    const auto parts = SplitOleDate(date);
    return parts ? parts->year : YearSpan().first;
  };
  YearSpan span{year(item.Start()), year(item.End())};
  if (item.IsRecurring()) {
    const auto pattern = item.GetRecurrencePattern();
    span.last = pattern->NoEndDate() ? span.first + kMaxDaylightYears - 1
                                     : std::max(span.last, year(pattern->PatternEndDate()));
  }
  return span;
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
                         const platform::RegistryKey& settings, ExportWizard& ui) {
  constexpr char kSource[] = "CvCalExport::Execute";
  // Checked before the first page: the user must not fill in a wizard for nothing.
  if (!converter_) {
    LogError(kSource, 0, "no character-set converter");
    return -1;
  }
  ExportOptions options;
  ExportFilter filter;
  bool filterEnabled = false;
  // Back on the filter page returns to the first page with the options as they are.
  while (true) {
    bool goToFilter = false;
    if (ui.ShowExportPage(application, settings, options, goToFilter) != kPageOk) return 0;
    if (!goToFilter) break;
    const int filterPage = ui.ShowExportFilterPage(application, settings, filter);
    if (filterPage == kPageBack) continue;
    if (filterPage != kPageOk) return 0;
    filterEnabled = true;
    break;
  }
  std::shared_ptr<outlook::Selection> selection;
  if (options.selectedOnly) {
    selection = MIRELO_GUARDED(kSource, nullptr, [&]() -> std::shared_ptr<outlook::Selection> {
      const auto explorer = application ? application->ActiveExplorer() : nullptr;
      return explorer ? explorer->GetSelection() : nullptr;
    });
    if (!selection) {
      LogError(kSource, 0, "no selection");
      return -1;
    }
  }
  const auto summary =
      Run(options, filterEnabled ? std::optional(filter) : std::nullopt, selection, ui);
  if (!summary) return -1;
  ui.ShowExportFinish(application, settings, *summary);
  return 0;
}

std::optional<ExportSummary> CvCalExport::Run(const ExportOptions& options,
                                              const std::optional<ExportFilter>& filter,
                                              const std::shared_ptr<outlook::Selection>& selection,
                                              RunInterface& ui) {
  constexpr char kSource[] = "CvCalExport::Run";
  if (!converter_) {
    LogError(kSource, 0, "no character-set converter");
    return std::nullopt;
  }
  std::shared_ptr<outlook::Items> items;
  int32_t count = 0;
  const bool started = MIRELO_GUARDED(kSource, false, [&] {
    StartRun(options, filter);
    if (selection) {
      count = selection->Count();
      return true;
    }
    if (!options_.folder) {
      LogError(kSource, 0, "no folder");
      return false;
    }
    items = options_.folder->GetItems();
    count = items->Count();
    return true;
  });
  if (!started) return std::nullopt;
  ExportFile::RemoveLeftovers(Directory(), std::filesystem::file_time_type::clock::now());
  if (WalkItems(selection.get(), items.get(), count, ui) < 0) return std::nullopt;
  return summary_;
}

void CvCalExport::StartRun(const ExportOptions& options,
                           const std::optional<ExportFilter>& filter) {
  options_ = options;
  if (options_.version != kICalendar20) options_.version = kVCalendar10;
  filter_ = filter;
  converter_->SelectByListName(options_.encoding);
  const std::u16string charset = converter_->CurrentCharsetName();
  charsetSuffix_.clear();
  // iCalendar's own character set is UTF-8; saying so again only confuses readers.
  if (!charset.empty() && !(options_.version == kICalendar20 && UpperCase(charset) == u"UTF-8"))
    charsetSuffix_ = ";CHARSET=" + platform::ToUtf8(charset);
  listSeparator_ = UserListSeparator();
  folderName_ = options_.oneFile && options_.folder ? options_.folder->Name() : u"";
  writer_.emplace(*converter_, charsetSuffix_, listSeparator_);
  labels_ = AppointmentLabelReader();
  header_.reserve(kHeaderCapacity);
  zones_.reserve(kBlockCapacity);
  event_.reserve(kBlockCapacity);
  file_ = ExportFile();
  fileName_.clear();
  fileBroken_ = false;
  fileErrorShown_ = false;
  diskFailed_ = false;
  failureCauses_.clear();
  writtenNames_.clear();
  exportedIds_.clear();
  summary_ = ExportSummary();
  summary_.directory = options_.directory;
}

std::filesystem::path CvCalExport::TargetPath(const std::u16string& name) const {
  return Directory() /
         platform::PathFromText(NumberedFileName(name, FileExtension(options_.version), 0));
}

std::filesystem::path CvCalExport::Directory() const {
  return platform::PathFromText(options_.directory);
}

int CvCalExport::WalkItems(outlook::Selection* selection, outlook::Items* items, int32_t count,
                           RunInterface& ui) {
  if (count > 0) {
    if (!BeforeExport(selection, items, count, ui)) {
      summary_.failed = count;
    } else {
      const auto progress = ui.ShowProgress(kProgressExportTemplate);
      if (!progress) {
        LogError("CvCalExport::Run", 0, "the progress window cannot be created");
        file_.Discard();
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
        using Taken = std::optional<std::shared_ptr<outlook::AppointmentItem>>;
        std::u16string cause;
        const Taken appointment =
            MIRELO_GUARDED("CvCalExport::ExportItem", std::nullopt, [&]() -> Taken {
              try {
                return TakeItem(selection, items, i);
              } catch (const outlook::ComError& error) {
                cause = error.Description();
                throw;
              }
            });
        if (!appointment) {
          ++summary_.failed;
          ReportItemFailure(ui, cause);
          progress->Step();
          continue;
        }
        if (!*appointment) {
          ++summary_.skipped;
          continue;
        }
        const int result = ExportItem(*appointment, ui);
        if (result < 0) {
          ++summary_.failed;
          // Every later item would fail alike and say so again: the run ends here.
          if ((result == kExportNoFile && options_.oneFile) || diskFailed_) {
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

  if (!MIRELO_GUARDED("CvCalExport::AfterExport", false, [&] { return AfterExport(ui); })) {
    file_.Discard();
    // The one file is lost, and with it every item counted as written.
    summary_.failed += summary_.exported;
    summary_.exported = 0;
    summary_.fileNames.clear();
  }
  summary_.selected = summary_.exported + summary_.failed + summary_.skipped;
  return 0;
}

std::shared_ptr<outlook::AppointmentItem> CvCalExport::TakeItem(outlook::Selection* selection,
                                                                outlook::Items* items, int32_t i) {
  const auto item = selection ? selection->Item(i) : items->Item(i);
  auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
  // A mail or contact among the selected items.
  if (!appointment) return nullptr;
  if (selection) {
    const std::u16string id = appointment->EntryID();
    if (!exportedIds_.insert(id).second) return nullptr;
    // A series is written once, from its master, with its exceptions. Two selected
    // occurrences of one series must not write it twice.
    if (appointment->IsRecurring() &&
        appointment->RecurrenceState() != outlook::kRecurrenceMaster) {
      appointment = appointment->GetRecurrencePattern()->Parent();
      const std::u16string masterId = appointment->EntryID();
      if (masterId != id && !exportedIds_.insert(masterId).second) return nullptr;
    }
  }
  outlook::Require(safeItem_).SetItem(appointment);
  if (filter_ && !FilterItem(
                     *filter_, *appointment,
                     [this] { return labels_.GetAppointmentLabel(*safeItem_); }, listSeparator_))
    return nullptr;
  return appointment;
}

bool CvCalExport::BeforeExport(outlook::Selection* selection, outlook::Items* items, int32_t count,
                               RunInterface& ui) {
  header_.clear();
  event_.clear();
  zones_.clear();
  zoneMap_.Clear();
  if (!options_.oneFile) return true;
  if (!CreateFile(MakeFileName(folderName_), ui)) return false;
  WriteHeader(options_.version, header_);
  if (options_.version == kVCalendar10) {
    // A vCalendar 1.0 file describes one zone: in one file for all items, the
    // system's, in which every series of another zone is then written as well.
    TimeZoneRule system;
    if (GetSystemTimezone(system)) {
      WriteVCalendarZone(system, RunYears(selection, items, count), header_);
      zoneMap_.Add(kSystemZoneIdentifier, system);
    } else {
      LogError("CvCalExport::BeforeExport", 0, "Cant get System Timezone Information");
    }
  }
  const bool written = WriteToFile(header_, ui);
  header_.clear();
  if (!written) {
    file_.Discard();
    return false;
  }
  return true;
}

YearSpan CvCalExport::RunYears(outlook::Selection* selection, outlook::Items* items,
                               int32_t count) {
  std::optional<YearSpan> span;
  for (int32_t i = 1; i <= count; ++i) {
    try {
      const auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
          selection ? selection->Item(i) : items->Item(i));
      if (!item) continue;
      const YearSpan years = ItemYears(*item);
      if (!span) span = years;
      span->first = std::min(span->first, years.first);
      span->last = std::max(span->last, years.last);
    } catch (const outlook::ComError&) {
      // The item fails when it is written; its years do not matter.
    }
  }
  return span.value_or(YearSpan{});
}

bool CvCalExport::CreateFile(const std::u16string& name, RunInterface& ui) {
  std::error_code error;
  file_ = ExportFile::Create(Directory(), error);
  if (error) {
    ReportFileError(ui, "create", TargetPath(name), error);
    return false;
  }
  fileName_ = name;
  return true;
}

bool CvCalExport::CommitFile(RunInterface& ui) {
  const std::u16string extension = FileExtension(options_.version);
  std::error_code error;
  const auto path =
      file_.Commit(Directory(), fileName_, extension, options_.overwrite, writtenNames_, error);
  if (path.empty()) {
    const auto target = TargetPath(fileName_);
    ReportFileError(ui, "complete", target, error);
    return false;
  }
  summary_.fileNames.push_back(platform::PathToText(path.filename()));
  return true;
}

bool CvCalExport::WriteToFile(const std::string& bytes, RunInterface& ui) {
  std::error_code error;
  if (file_.Write(bytes, error)) return true;
  ReportFileError(ui, "write", TargetPath(fileName_), error);
  fileBroken_ = true;
  return false;
}

void CvCalExport::ReportItemFailure(RunInterface& ui, const std::u16string& cause) {
  if (cause.empty() || !failureCauses_.insert(cause).second) return;
  ui.ShowItemFailure(cause);
}

void CvCalExport::ReportFileError(RunInterface& ui, const char* action,
                                  const std::filesystem::path& path, const std::error_code& error) {
  LogError("CvCalExport::ExportItem", error.value(), "cannot %s '%s': %s", action,
           platform::PathToUtf8(path).c_str(), error.message().c_str());
  if (IsDiskFailure(error)) diskFailed_ = true;
  // One message a run: a folder that cannot be written fails every item alike.
  if (fileErrorShown_) return;
  fileErrorShown_ = true;
  ui.ShowMessage(FormatMessage(DefaultString("IDS_ERR_CREATE_FILE"),
                               {platform::PathToText(path), platform::FromUtf8(error.message())}),
                 DefaultString("IDS_ERR_TITLE"), MessageKind::kError);
}

int CvCalExport::ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item,
                            RunInterface& ui) {
  std::u16string cause;
  const int result = MIRELO_GUARDED("CvCalExport::ExportItem", kExportFailed, [&] {
    try {
      if (!file_.IsOpen() &&
          !CreateFile(MakeFileName(ItemFileBaseName(item->Start(), item->Subject())), ui))
        return kExportNoFile;
      const int written = WriteItem(item, ui);
      if (options_.oneFile || written != kExportOk) return written;
      return CommitFile(ui) ? kExportOk : kExportFailed;
    } catch (const outlook::ComError& error) {
      cause = error.Description();
      throw;
    }
  });
  ReportItemFailure(ui, cause);
  if (result == kExportNoFile) return result;
  event_.clear();
  if (options_.oneFile) {
    // A failed write leaves the one file broken: nothing more can go into it.
    return fileBroken_ ? kExportNoFile : result;
  }
  fileBroken_ = false;
  // No file of a failed item is left behind looking complete.
  if (result != kExportOk) file_.Discard();
  return result;
}

// The item's blocks into the open file: outside one-file mode the header first and
// the trailer last. Outlook failures arrive as ComError.
int CvCalExport::WriteItem(const std::shared_ptr<outlook::AppointmentItem>& item,
                           RunInterface& ui) {
  if (!options_.oneFile) {
    header_.clear();
    WriteHeader(options_.version, header_);
    zones_.clear();
    zoneMap_.Clear();
    zoneIdentifier_.clear();
    zoneRule_ = TimeZoneRule();
    const bool written = WriteToFile(header_, ui);
    header_.clear();
    if (!written) return kExportFailed;
  }
  std::optional<EventZone> zone;
  if (GenVTimezone(item)) {
    zones_.clear();
    if (options_.version == kICalendar20) {
      if (!zoneMap_.Contains(zoneIdentifier_)) {
        // The TZID property is text; its parameter twin in the events is not.
        std::string identifier;
        converter_->ToBytes(EscapeText(zoneIdentifier_), identifier);
        WriteVTimezone(identifier, zoneRule_, zones_);
        zoneMap_.Add(zoneIdentifier_, zoneRule_);
      }
      zone = EventZone{zoneIdentifier_, zoneRule_};
    } else if (!options_.oneFile) {
      WriteVCalendarZone(zoneRule_, ItemYears(*item), zones_);
      zoneMap_.Add(zoneIdentifier_, zoneRule_);
      zone = EventZone{zoneIdentifier_, zoneRule_};
    } else {
      // The one file already said its zone at the top; a series of another zone
      // written in its own local times would move by the difference of the two
      // offsets in every reader. It goes out in the file's zone, as the system's
      // local times Outlook shows, or in UTC, the file's other time scale, where
      // that keeps its times better (FileScaleIsLocal). Without a zone line: UTC.
      TimeZoneRule system;
      if (zoneMap_.Contains(kSystemZoneIdentifier) && GetSystemTimezone(system)) {
        if (FileScaleIsLocal(zoneRule_, system)) {
          zone = EventZone{kSystemZoneIdentifier, system};
        } else {
          zone = EventZone{u"UTC", TimeZoneRule()};
          zone->utc = true;
        }
        const EventZone own{zoneIdentifier_, zoneRule_};
        const OleDate start = StartUtc(item->Start(), item->End(), item->Duration());
        if (!SameTimezoneRules(zoneRule_, zone->rule)) {
          zone->seriesRule = zoneRule_;
          zone->seriesStartUtc = start;
        }
        // Its rule moves with it by the days between its own first day and the
        // file's.
        const auto mine = SplitOleDate(UtcToZone(own, start));
        const auto there = SplitOleDate(UtcToZone(*zone, start));
        if (mine && there) {
          const auto day = [](const OleDateParts& d) {
            return DaysFromCivil(d.year, d.month, d.day);
          };
          zone->dayShift = static_cast<int>(day(*there) - day(*mine));
        }
      }
    }
    const bool written = zones_.empty() || WriteToFile(Folded(zones_), ui);
    zones_.clear();
    if (!written) return kExportFailed;
  }
  event_.clear();
  if (writer_->WriteEvent(options_.version, item, outlook::Require(safeItem_), mapiUtils_,
                          zone ? &*zone : nullptr, event_) < 0) {
    ReportItemFailure(ui, writer_->FailureCause());
    return kExportFailed;
  }
  if (!WriteToFile(Folded(event_), ui)) return kExportFailed;
  if (!options_.oneFile && !WriteToFile(kTrailer, ui)) return kExportFailed;
  return kExportOk;
}

std::string CvCalExport::Folded(const std::string& block) const {
  if (options_.version != kICalendar20) return block;
  int32_t codePage = converter_->CurrentCodePage();
  // Without an entry of the list the text is in the ANSI code page.
  if (codePage < 0) codePage = static_cast<int32_t>(platform::AnsiCodePage());
  return FoldLines(block, codePage);
}

std::optional<TimeZoneRule> CvCalExport::ItemZoneRule(
    const std::shared_ptr<outlook::AppointmentItem>& item) {
  if (!mapiUtils_) return std::nullopt;
  const outlook::PropertyTag tag = mapiUtils_->GetIDsFromNames(item, outlook::kPsetidAppointment,
                                                               outlook::kLidTimeZoneStruct, false);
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
  // An all-day series falls on the days Outlook shows, which are the system's; 1.0
  // has no dates, and its midnights in the item's own zone would be other hours, on
  // other days, here.
  if (options_.version == kVCalendar10 && item->AllDayEvent()) {
    if (!GetSystemTimezone(rule)) {
      LogError("CvCalExport::GenVTimezone", 0, "Cant get System Timezone Information");
      return false;
    }
  } else if (!GetAppointmentTimezone(item, mapiUtils_, rule, name)) {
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
  // The name stands between the quotes of every TZID parameter of the file.
  name = CleanParameterValue(name);
  zoneIdentifier_ = zoneMap_.NameFor(rule, name);
  zoneRule_ = rule;
  return true;
}

bool CvCalExport::AfterExport(RunInterface& ui) {
  header_.clear();
  zones_.clear();
  zoneMap_.Clear();
  event_.clear();
  if (!options_.oneFile || !file_.IsOpen()) return true;
  if (fileBroken_ || !WriteToFile(kTrailer, ui)) {
    file_.Discard();
    return false;
  }
  return CommitFile(ui);
}

}  // namespace mirelo
