// One run of the export, from its options to its summary.
#include "engine/export/export_run.h"

#include <algorithm>

#include "engine/core/appointment_time_zone.h"
#include "engine/core/category_list.h"
#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/ole_date.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/item_types.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/property_tags.h"
#include "engine/core/outlook/recurrence_pattern.h"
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

constexpr char kTrailer[] = "END:VCALENDAR\r\n";

constexpr size_t kHeaderCapacity = 1024;
constexpr size_t kBlockCapacity = 64 * 1024;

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

// The versions written: any other becomes vCalendar 1.0, as the wizard's choice.
ExportOptions WithKnownVersion(ExportOptions options) {
  if (options.version != CalendarVersion::kICalendar20)
    options.version = CalendarVersion::kVCalendar10;
  return options;
}

}  // namespace

ExportRun::ExportRun(const ExportOptions& options, const std::optional<ExportFilter>& filter,
                     std::shared_ptr<outlook::Selection> selection, RunInterface& ui,
                     LumoCharConverter& converter,
                     std::shared_ptr<outlook::SafeAppointmentItem> safeItem,
                     std::shared_ptr<outlook::MapiUtils> mapiUtils)
    : options_(WithKnownVersion(options)),
      filter_(filter),
      selection_(std::move(selection)),
      ui_(ui),
      converter_(converter),
      safeItem_(std::move(safeItem)),
      mapiUtils_(std::move(mapiUtils)),
      output_(options_.directory, options_.version, options_.overwrite, ui) {
  summary_.directory = options_.directory;
}

std::optional<ExportSummary> ExportRun::Run() {
  constexpr char kSource[] = "CvCalExport::Run";
  std::shared_ptr<outlook::Items> items;
  int32_t count = 0;
  const bool started = MIRELO_GUARDED(kSource, false, [&] {
    converter_.SelectByListName(options_.encoding);
    const std::u16string charset = converter_.CurrentCharsetName();
    // iCalendar's own character set is UTF-8; saying so again only confuses readers.
    if (!charset.empty() &&
        !(options_.version == CalendarVersion::kICalendar20 && UpperCase(charset) == u"UTF-8"))
      charsetSuffix_ = ";CHARSET=" + platform::ToUtf8(charset);
    listSeparator_ = UserListSeparator();
    folderName_ = options_.oneFile && options_.folder ? options_.folder->Name() : u"";
    writer_.emplace(converter_, charsetSuffix_, listSeparator_);
    header_.reserve(kHeaderCapacity);
    zones_.reserve(kBlockCapacity);
    event_.reserve(kBlockCapacity);
    if (selection_) {
      count = selection_->Count();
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
  ExportFile::RemoveLeftovers(output_.Directory(), std::filesystem::file_time_type::clock::now());
  if (!WalkItems(items.get(), count)) return std::nullopt;
  return summary_;
}

bool ExportRun::WalkItems(outlook::Items* items, int32_t count) {
  if (count > 0) {
    if (!BeforeExport(items, count)) {
      summary_.failed = count;
    } else {
      const auto progress = ui_.StartRun(RunKind::kExport, count);
      if (!progress) {
        LogError("CvCalExport::Run", 0, "the progress window cannot be created");
        output_.Discard();
        return false;
      }
      for (int32_t i = 1; i <= count; ++i) {
        if (progress->StopRequested()) {
          summary_.skipped += count - i + 1;
          break;
        }
        using Taken = std::optional<std::shared_ptr<outlook::AppointmentItem>>;
        std::u16string cause;
        const Taken appointment =
            MIRELO_GUARDED("CvCalExport::ExportItem", std::nullopt, [&]() -> Taken {
              try {
                return TakeItem(items, i);
              } catch (const outlook::ComError& error) {
                cause = error.Description();
                throw;
              }
            });
        if (!appointment) {
          ++summary_.failed;
          ReportItemFailure(cause);
          progress->ItemDone();
          continue;
        }
        if (!*appointment) {
          ++summary_.skipped;
          continue;
        }
        const ItemResult result = ExportItem(*appointment);
        if (result != ItemResult::kOk) {
          ++summary_.failed;
          // Every later item would fail alike and say so again: the run ends here.
          if ((result == ItemResult::kNoFile && options_.oneFile) || output_.DiskFailed()) {
            summary_.failed += count - i;
            break;
          }
        } else {
          ++summary_.exported;
        }
        progress->ItemDone();
      }
    }
  }

  if (!MIRELO_GUARDED("CvCalExport::AfterExport", false, [&] { return AfterExport(); })) {
    output_.Discard();
    // The one file is lost, and with it every item counted as written.
    summary_.failed += summary_.exported;
    summary_.exported = 0;
    summary_.fileNames.clear();
  }
  summary_.selected = summary_.exported + summary_.failed + summary_.skipped;
  return true;
}

std::shared_ptr<outlook::AppointmentItem> ExportRun::TakeItem(outlook::Items* items, int32_t i) {
  const auto item = selection_ ? selection_->Item(i) : items->Item(i);
  auto appointment = std::dynamic_pointer_cast<outlook::AppointmentItem>(item);
  // A mail or contact among the selected items.
  if (!appointment) return nullptr;
  if (selection_) {
    const std::u16string id = appointment->EntryID();
    if (!exportedIds_.insert(id).second) return nullptr;
    // A series is written once, from its master, with its exceptions. Two selected
    // occurrences of one series must not write it twice.
    if (appointment->IsRecurring() &&
        appointment->RecurrenceState() != outlook::RecurrenceState::kMaster) {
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

bool ExportRun::BeforeExport(outlook::Items* items, int32_t count) {
  header_.clear();
  event_.clear();
  zones_.clear();
  zoneMap_.Clear();
  if (!options_.oneFile) return true;
  if (!output_.Create(MakeFileName(folderName_))) return false;
  WriteHeader(options_.version, header_);
  if (options_.version == CalendarVersion::kVCalendar10) {
    // A vCalendar 1.0 file describes one zone: in one file for all items, the
    // system's, in which every series of another zone is then written as well.
    TimeZoneRule system;
    if (GetSystemTimezone(system)) {
      WriteVCalendarZone(system, RunYears(items, count), header_);
      zoneMap_.Add(kSystemZoneIdentifier, system);
    } else {
      LogError("CvCalExport::BeforeExport", 0, "Cant get System Timezone Information");
    }
  }
  const bool written = output_.Write(header_);
  header_.clear();
  if (!written) {
    output_.Discard();
    return false;
  }
  return true;
}

YearSpan ExportRun::RunYears(outlook::Items* items, int32_t count) {
  std::optional<YearSpan> span;
  for (int32_t i = 1; i <= count; ++i) {
    try {
      const auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
          selection_ ? selection_->Item(i) : items->Item(i));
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

ExportRun::ItemResult ExportRun::ExportItem(const std::shared_ptr<outlook::AppointmentItem>& item) {
  std::u16string cause;
  const ItemResult result = MIRELO_GUARDED("CvCalExport::ExportItem", ItemResult::kFailed, [&] {
    try {
      if (!output_.IsOpen() &&
          !output_.Create(MakeFileName(ItemFileBaseName(item->Start(), item->Subject()))))
        return ItemResult::kNoFile;
      const ItemResult written = WriteItem(item);
      if (options_.oneFile || written != ItemResult::kOk) return written;
      return CommitFile() ? ItemResult::kOk : ItemResult::kFailed;
    } catch (const outlook::ComError& error) {
      cause = error.Description();
      throw;
    }
  });
  ReportItemFailure(cause);
  if (result == ItemResult::kNoFile) return result;
  event_.clear();
  if (options_.oneFile) {
    // A failed write leaves the one file broken: nothing more can go into it.
    return output_.Broken() ? ItemResult::kNoFile : result;
  }
  output_.NextFile();
  // No file of a failed item is left behind looking complete.
  if (result != ItemResult::kOk) output_.Discard();
  return result;
}

// The item's blocks into the open file: outside one-file mode the header first and
// the trailer last. Outlook failures arrive as ComError.
ExportRun::ItemResult ExportRun::WriteItem(const std::shared_ptr<outlook::AppointmentItem>& item) {
  if (!options_.oneFile) {
    header_.clear();
    WriteHeader(options_.version, header_);
    zones_.clear();
    zoneMap_.Clear();
    zoneIdentifier_.clear();
    zoneRule_ = TimeZoneRule();
    const bool written = output_.Write(header_);
    header_.clear();
    if (!written) return ItemResult::kFailed;
  }
  std::optional<EventZone> zone;
  if (GenVTimezone(item)) {
    zones_.clear();
    if (options_.version == CalendarVersion::kICalendar20) {
      if (!zoneMap_.Contains(zoneIdentifier_)) {
        // The TZID property is text; its parameter twin in the events is not.
        std::string identifier;
        converter_.ToBytes(EscapeText(zoneIdentifier_), identifier);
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
    const bool written = zones_.empty() || output_.Write(Folded(zones_));
    zones_.clear();
    if (!written) return ItemResult::kFailed;
  }
  event_.clear();
  if (writer_->WriteEvent(options_.version, item, outlook::Require(safeItem_), mapiUtils_,
                          zone ? &*zone : nullptr, event_) < 0) {
    ReportItemFailure(writer_->FailureCause());
    return ItemResult::kFailed;
  }
  if (!output_.Write(Folded(event_))) return ItemResult::kFailed;
  if (!options_.oneFile && !output_.Write(kTrailer)) return ItemResult::kFailed;
  return ItemResult::kOk;
}

std::string ExportRun::Folded(const std::string& block) const {
  if (options_.version != CalendarVersion::kICalendar20) return block;
  int32_t codePage = converter_.CurrentCodePage();
  // Without an entry of the list the text is in the ANSI code page.
  if (codePage < 0) codePage = static_cast<int32_t>(platform::AnsiCodePage());
  return FoldLines(block, codePage);
}

std::optional<TimeZoneRule> ExportRun::ItemZoneRule(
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

bool ExportRun::GenVTimezone(const std::shared_ptr<outlook::AppointmentItem>& item) {
  zoneIdentifier_.clear();
  zoneRule_ = TimeZoneRule();
  if (!item->IsRecurring()) return false;
  TimeZoneRule rule;
  std::u16string name;
  // An all-day series falls on the days Outlook shows, which are the system's; 1.0
  // has no dates, and its midnights in the item's own zone would be other hours, on
  // other days, here.
  if (options_.version == CalendarVersion::kVCalendar10 && item->AllDayEvent()) {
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

bool ExportRun::AfterExport() {
  header_.clear();
  zones_.clear();
  zoneMap_.Clear();
  event_.clear();
  if (!options_.oneFile || !output_.IsOpen()) return true;
  if (output_.Broken() || !output_.Write(kTrailer)) {
    output_.Discard();
    return false;
  }
  return CommitFile();
}

bool ExportRun::CommitFile() {
  const std::u16string name = output_.Commit();
  if (name.empty()) return false;
  summary_.fileNames.push_back(name);
  return true;
}

void ExportRun::ReportItemFailure(const std::u16string& cause) {
  if (cause.empty() || !failureCauses_.insert(cause).second) return;
  ui_.ShowItemFailure(cause);
}

}  // namespace mirelo
