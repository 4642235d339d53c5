// Import benchmark: writes a large iCalendar file, then reads and parses it to event
// records exactly as the import does (ReadFileBytes, _ReadFile, CalendarReader,
// CalendarParser), and beside it has libical parse the same text to a component tree.
// Prints MB/s (10^6 bytes), events/s and the peak resident memory of each, and the
// ratio of the two rates. Then the import alone on files of the same size with one
// zone whose first transition is in 1970 and with 50 zones whose first transitions
// are in 1601: the cost of an event must depend on neither.
//
//   import_bench [MEGABYTES] [WORK-DIR] [RUNS]    (default 40 MB, 3 runs)
//
// The figures of a phase are those of the median run. Build the release tree for
// real figures; libical is linked only into this program.
#include <libical/ical.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "bench/peak_memory.h"
#include "engine/core/log.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/time_zone_rule.h"
#include "engine/import/calendar_parser.h"
#include "engine/import/calendar_reader.h"
#include "engine/import/file_reader.h"
#include "engine/import/import_counts.h"
#include "engine/import/vcal_import.h"
#include "platform/path_text.h"
#include "store/calendar_store.h"
#include "tests/support/recording_user_interface.h"
#include "tests/support/scripted_run.h"

namespace {

using namespace mirelo;
using Clock = std::chrono::steady_clock;
using mirelo::bench::PeakKiB;
using mirelo::bench::ResetPeak;

// ---- The file ------------------------------------------------------------------

struct ZoneSet {
  // count zones are written, and the events cycle through them by i % count.
  int count = 5;
  int firstYear = 1601;  // of the first zone; the others vary around real rules
};

// Counts of what the generator wrote, gathered as it writes, for checking the parser's counts
// against. exdates counts single dates, not EXDATE lines.
struct FileFacts {
  uint64_t bytes = 0;
  long events = 0;
  long recurring = 0;
  long exdates = 0;
  long attendees = 0;
};

// Writes whole 75-octet pieces, never splitting a UTF-8 sequence, so that every
// reader sees the same characters.
class FoldingWriter {
 public:
  explicit FoldingWriter(std::ofstream& out) : out_(out) {}

  // The first piece holds at most 75 bytes and each continuation at most 74 after its leading
  // space. The cut steps back over UTF-8 continuation bytes (10xxxxxx), so a multi-byte character
  // moves whole into the next piece. For example, a two-byte character at indices 74 and 75 makes
  // the first piece 74 bytes.
  void Line(std::string_view line) {
    size_t limit = 75;
    while (line.size() > limit) {
      size_t cut = limit;
      while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      buffer_.append(line.substr(0, cut));
      buffer_ += "\r\n ";
      line.remove_prefix(cut);
      limit = 74;  // the leading space counts
    }
    buffer_.append(line);
    buffer_ += "\r\n";
    // Flushed in slices: the generator must not hold the file when the import's
    // peak is measured.
    if (buffer_.size() >= (1u << 20)) Flush();
  }

  void Flush() {
    written_ += buffer_.size();
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  // Includes bytes still in the buffer, which lets WriteCalendar stop at the target size without
  // flushing after each event.
  uint64_t Written() const { return written_ + buffer_.size(); }

 private:
  std::ofstream& out_;
  std::string buffer_;
  uint64_t written_ = 0;
};

std::string TwoDigits(int value) {
  char text[8];
  // value % 100 keeps the text to two digits. Every caller here passes a value that is not
  // negative.
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// A local date-time of 2025-2027 (years without 29 February) from a day number.
std::string DateTime(long day, int hour, int minute) {
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Day numbers run over three 365-day years. For example, day 400 falls in year 2026 as day 35 of
  // that year. The loop turns 35 into month index 1 with 4 left over, which gives 20260205.
  const long year = 2025 + (day / 365) % 3;
  int dayOfYear = static_cast<int>(day % 365);
  int month = 0;
  while (dayOfYear >= kMonthDays[month]) dayOfYear -= kMonthDays[month++];
  return std::to_string(year) + TwoDigits(month + 1) + TwoDigits(dayOfYear + 1) + "T" +
         TwoDigits(hour) + TwoDigits(minute) + "00";
}

std::string ZoneId(int index) {
  static const char* const kNames[] = {"W. Europe Standard Time", "America/New_York", "Asia/Tokyo",
                                       "Europe/Moscow", "Australia/Sydney"};
  // The first five ids are fixed names. Any further zone, as in the 50-zone file, gets a numbered
  // id.
  if (index < 5) return kNames[index];
  return "Bench Zone " + std::to_string(index);
}

void WriteZone(FoldingWriter& out, int index, int firstYear) {
  const std::string year = std::to_string(firstYear);
  out.Line("BEGIN:VTIMEZONE");
  out.Line("TZID:" + ZoneId(index));
  if (index == 2) {
    // A zone without daylight time.
    out.Line("BEGIN:STANDARD");
    out.Line("DTSTART:" + year + "0101T000000");
    out.Line("TZOFFSETFROM:+0900");
    out.Line("TZOFFSETTO:+0900");
    out.Line("TZNAME:JST");
    out.Line("END:STANDARD");
    out.Line("END:VTIMEZONE");
    return;
  }
  // Standard-time offset in hours: -5, 3 and 10 for zones 1, 3 and 4, otherwise 1 + index % 12. So
  // zone 0 gets +1 and zone 13 gets +2. The daylight blocks below go one hour ahead of it.
  const int offset = index == 1 ? -5 : index == 3 ? 3 : index == 4 ? 10 : 1 + index % 12;
  auto hours = [](int h) {
    return std::string(h < 0 ? "-" : "+") + TwoDigits(h < 0 ? -h : h) + "00";
  };
  out.Line("BEGIN:STANDARD");
  // Both rules begin in year. A first year of 1601 puts centuries of yearly transitions before the
  // events' 2025–2027 dates.
  out.Line("DTSTART:" + year + "1028T030000");
  out.Line("RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10");
  out.Line("TZOFFSETFROM:" + hours(offset + 1));
  out.Line("TZOFFSETTO:" + hours(offset));
  out.Line("END:STANDARD");
  out.Line("BEGIN:DAYLIGHT");
  out.Line("DTSTART:" + year + "0325T020000");
  out.Line("RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3");
  out.Line("TZOFFSETFROM:" + hours(offset));
  out.Line("TZOFFSETTO:" + hours(offset + 1));
  out.Line("END:DAYLIGHT");
  if (index == 1) {
    // A later rule change, as real zones have.
    out.Line("BEGIN:DAYLIGHT");
    out.Line("DTSTART:20070311T020000");
    out.Line("RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3");
    out.Line("TZOFFSETFROM:-0500");
    out.Line("TZOFFSETTO:-0400");
    out.Line("END:DAYLIGHT");
  }
  out.Line("END:VTIMEZONE");
}

// Text pools indexed by i modulo their size. They mix Latin, Cyrillic and Japanese text so that
// folding meets multi-byte characters. Backslashes before commas, semicolons and n are the
// iCalendar escapes that the reader must undo.
const char* const kSummaries[] = {
    "Quartalsbesprechung: Übergabe der Prüfberichte",
    "Планирование бюджета на следующий квартал",
    "プロジェクト定例会議（進捗確認）",
    "Weekly sync, planning; review",
    "Größenänderung der Büroräume – Abstimmung",
    "Встреча с поставщиками и обсуждение договора",
    "年次レビューと目標設定のための打ち合わせ",
    "Design review of the import path",
};
const char* const kLocations[] = {"Raum 3.14, Königstraße 7, München", "Переговорная «Байкал»",
                                  "東京本社 12階 会議室A", "Room 101\\, Building B"};
const char* const kParagraphs[] = {
    "Tagesordnung:\\n1. Begrüßung\\n2. Rückblick auf das letzte Quartal\\, Zahlen und "
    "Fakten\\n3. Verschiedenes\\; Fragen",
    "Повестка дня:\\n— отчёт отдела продаж\\, итоги месяца\\n— вопросы и ответы\\; разное",
    "議題：\\n・前回の議事録の確認\\n・各チームからの報告\\, 課題の共有\\n・次回の日程調整",
    "Please bring the figures\\, the slides and your questions.\\nDial-in: +49 89 "
    "1234567\\; code 4711\\\\9",
};
const char* const kCategories[] = {"Business,Planung", "Встреча,Работа", "会議,重要", "Holiday"};
struct Person {
  const char* name;
  const char* address;
};
// Two names are quoted, one of them holding a comma, so the reader meets quoted CN parameter
// values.
const Person kPeople[] = {
    {"\"Müller, Jürgen\"", "juergen.mueller@example.de"},
    {"Иван Петров", "ivan.petrov@example.ru"},
    {"山田太郎", "taro.yamada@example.jp"},
    {"Anna Berg", "anna.berg@example.com"},
    {"\"Øyvind Ødegård\"", "oyvind@example.no"},
    {"Зоя Смирнова", "zoya@example.ru"},
};
// Used by every fifth event and chosen by (i / 5) % 5, so consecutive recurring events get
// different rules.
const char* const kRules[] = {
    "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE,FR;UNTIL=20271231T230000Z",
    "FREQ=DAILY;COUNT=30",
    "FREQ=MONTHLY;BYMONTHDAY=15;INTERVAL=2",
    "FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=1",
    "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20281231T000000Z",
};

// Every value is derived from i alone, so the same target size and zone set always give the same
// file. Day (i * 7) % 1095 moves a week per event and wraps after three years. The start hour runs
// 7 to 17, so the one-hour DTEND stays on the same day.
void WriteEvent(FoldingWriter& out, long i, int zones, FileFacts& facts) {
  const std::string zone = ZoneId(static_cast<int>(i % zones));
  const long day = (i * 7) % 1095;
  const int hour = 7 + static_cast<int>(i % 11);
  const int minute = static_cast<int>(i % 4) * 15;
  out.Line("BEGIN:VEVENT");
  out.Line("UID:" + std::to_string(i) + "-import-bench@mirelo.example");
  out.Line("DTSTAMP:20250101T120000Z");
  out.Line("DTSTART;TZID=\"" + zone + "\":" + DateTime(day, hour, minute));
  out.Line("DTEND;TZID=\"" + zone + "\":" + DateTime(day, hour + 1, minute));
  out.Line(std::string("SUMMARY:") + kSummaries[i % 8] + " #" + std::to_string(i));
  out.Line(std::string("LOCATION:") + kLocations[i % 4]);
  std::string description = "DESCRIPTION:";
  // One to three paragraphs, joined by escaped blank lines. For example, i = 5 gives 1 + 5 % 3 = 3
  // paragraphs: kParagraphs 1, 2 and 3.
  for (long k = 0; k < 1 + i % 3; ++k) {
    if (k > 0) description += "\\n\\n";
    description += kParagraphs[(i + k) % 4];
  }
  out.Line(description);
  out.Line(std::string("CATEGORIES:") + kCategories[i % 4]);
  out.Line(std::string("ORGANIZER;CN=") + kPeople[i % 6].name +
           ":mailto:" + kPeople[i % 6].address);
  // The attendees are the 1 to 4 people after the organizer. Because (i + k) % 6 with k from 1 to
  // 4 never returns to i % 6, no attendee repeats the organizer.
  const long attendees = 1 + i % 4;
  for (long k = 1; k <= attendees; ++k) {
    const Person& person = kPeople[(i + k) % 6];
    out.Line(std::string("ATTENDEE;CN=") + person.name +
             ";ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:" + person.address);
  }
  facts.attendees += attendees;
  // Every fifth event recurs and excludes 2 to 6 dates, spaced a week apart after its start. For
  // example, i = 5 gets (5 / 5) % 5 = 1, which means rule index 1 and 3 dates.
  if (i % 5 == 0) {
    ++facts.recurring;
    out.Line(std::string("RRULE:") + kRules[(i / 5) % 5]);
    std::string exdate = "EXDATE;TZID=\"" + zone + "\":";
    const long count = 2 + (i / 5) % 5;
    for (long k = 1; k <= count; ++k) {
      if (k > 1) exdate += ',';
      exdate += DateTime(day + 7 * k, hour, minute);
    }
    facts.exdates += count;
    out.Line(exdate);
  }
  out.Line(i % 7 == 0 ? "CLASS:PRIVATE" : "CLASS:PUBLIC");
  out.Line("PRIORITY:" + std::to_string(i % 10));
  out.Line(i % 3 == 0 ? "TRANSP:TRANSPARENT" : "TRANSP:OPAQUE");
  out.Line("X-MICROSOFT-CDO-IMPORTANCE:1");
  if (i % 2 == 0) {
    out.Line("BEGIN:VALARM");
    out.Line("ACTION:DISPLAY");
    out.Line("DESCRIPTION:Erinnerung");
    // A trigger of 5, 10, 15 or 20 minutes, since i % 4 * 5 binds as (i % 4) * 5.
    out.Line("TRIGGER;RELATED=START:-PT" + std::to_string(5 + i % 4 * 5) + "M");
    out.Line("END:VALARM");
  }
  out.Line("END:VEVENT");
  ++facts.events;
}

// Writes the zones first, then whole events until Written reaches targetBytes. The file can
// therefore exceed the target by up to one event and the closing line. The final Flush writes
// whatever the last Line left buffered, and facts.bytes is taken after it.
FileFacts WriteCalendar(const std::filesystem::path& path, uint64_t targetBytes, ZoneSet zones) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  FoldingWriter out(file);
  FileFacts facts;
  out.Line("BEGIN:VCALENDAR");
  out.Line("PRODID:-//Mirelo//Import benchmark//EN");
  out.Line("VERSION:2.0");
  out.Line("METHOD:PUBLISH");
  for (int z = 0; z < zones.count; ++z)
    WriteZone(out, z, z == 0 ? zones.firstYear : zones.firstYear == 1601 ? 1601 + z : 1970);
  for (long i = 0; out.Written() < targetBytes; ++i) WriteEvent(out, i, zones.count, facts);
  out.Line("END:VCALENDAR");
  out.Flush();
  facts.bytes = out.Written();
  return facts;
}

// ---- The runs --------------------------------------------------------------------

struct RunResult {
  double seconds = 0;
  long peakKiB = 0;
  long events = 0;
  long exdates = 0;
  long attendees = 0;
};

struct Phase {
  std::vector<RunResult> runs;
  // Sorts by time only. With an even number of runs, the upper of the two middle runs is taken,
  // e.g. index 2 of 4. The chosen run's event counts come along with its time.
  RunResult Median() const {
    std::vector<RunResult> sorted = runs;
    std::sort(sorted.begin(), sorted.end(),
              [](const RunResult& a, const RunResult& b) { return a.seconds < b.seconds; });
    return sorted[sorted.size() / 2];
  }
  // runs must not be empty, because front() is read first.
  double Best() const {
    double best = runs.front().seconds;
    for (const auto& run : runs) best = std::min(best, run.seconds);
    return best;
  }
  // Printing uses the highest peak over all runs, not the peak of the median run.
  long MaxPeak() const {
    long peak = 0;
    for (const auto& run : runs) peak = std::max(peak, run.peakKiB);
    return peak;
  }
};

// Keeps counts only: the records themselves would add the sink's memory to the
// parser's.
class CountingSink : public ParsedEventSink {
 public:
  // Always answers kGoOn, so the sink never makes the parser stop.
  ImportFlow AddEvent(const ParsedEvent& event) override {
    ++events;
    exdates += static_cast<long>(event.ExDates.size());
    attendees += static_cast<long>(event.Attendees.size());
    return ImportFlow::kGoOn;
  }
  long events = 0;
  long exdates = 0;
  long attendees = 0;
};

// Hands freed memory back, so that each phase's peak starts from what the process
// really holds.
void StartPhase() {
  malloc_trim(0);
  ResetPeak();
}

// Times one pass of the import's reading path, from raw bytes to parsed events. Everything it
// allocates lives in the inner block and is freed before the clock stops, but the peak read
// afterwards still covers what the block held. Messages from the user interface add to warnings
// across all runs and phases.
RunResult RunImport(const std::filesystem::path& path, LumoCharConverter& converter,
                    long& warnings) {
  StartPhase();
  RunResult result;
  const auto start = Clock::now();
  {
    std::string bytes;
    std::error_code error;
    if (!ReadFileBytes(path, bytes, error)) {
      std::fprintf(stderr, "cannot read %s: %s\n", path.string().c_str(), error.message().c_str());
      // A file that cannot be read ends the whole benchmark with status 1.
      std::exit(1);
    }
    const std::string name = path.string();
    // The bytes are moved into _ReadFile rather than copied at this call.
    const CalendarText text = _ReadFile(std::move(bytes), {});
    test::RecordingUserInterface ui;
    CalendarReader reader(converter, ui);
    reader.Reset(text.text, text.unicode, name);
    CountingSink sink;
    ImportCounts counts;
    CalendarParser parser(reader, sink, counts, TimeZoneRule{});
    if (parser.Parse() == ImportFlow::kStop) std::fprintf(stderr, "the parser stopped early\n");
    warnings += static_cast<long>(ui.messages.size());
    result.events = sink.events;
    result.exdates = sink.exdates;
    result.attendees = sink.attendees;
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peakKiB = PeakKiB();
  return result;
}

// Uses the same timing frame as RunImport: libical parses the whole text into one component tree,
// counts its VEVENTs and frees the tree inside the timed block. A failed parse leaves events at 0,
// which Check then reports as a mismatch.
RunResult RunLibical(const std::filesystem::path& path) {
  StartPhase();
  RunResult result;
  const auto start = Clock::now();
  {
    std::string bytes;
    std::error_code error;
    if (!ReadFileBytes(path, bytes, error)) {
      std::fprintf(stderr, "cannot read %s: %s\n", path.string().c_str(), error.message().c_str());
      std::exit(1);
    }
    icalcomponent* root = icalparser_parse_string(bytes.c_str());
    if (root != nullptr) {
      result.events = icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT);
      icalcomponent_free(root);
    }
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.peakKiB = PeakKiB();
  return result;
}

// The whole import into a store's default calendar with conflict mode leave, so that
// every event is first looked up among those stored: into an empty folder, then
// again into the folder that now holds them all (every event found and skipped).
void RunStoreImport(const std::filesystem::path& file, const std::filesystem::path& storePath,
                    LumoCharConverter& converter, const FileFacts& facts) {
  // Removes any store left by an earlier run, so the first pass starts with an empty folder. The
  // second pass then imports into the same store.
  std::filesystem::remove(storePath);
  const auto store = store::CalendarStore::Open(storePath);
  CvCalImport engine;
  engine.Connect(*store->Redemption(), converter);
  ImportOptions options;
  options.paths = {platform::PathToText(file)};
  options.folder = store->DefaultCalendar();
  options.conflictMode = ConflictMode::kLeave;
  // The same engine and options run twice. In the second pass, conflict mode leave finds each
  // event stored by the first pass and skips it.
  for (const char* label : {"store, empty folder", "store, all found again"}) {
    StartPhase();
    test::ScriptedRun ui;
    const auto start = Clock::now();
    // As the tool imports: writes grouped into transactions of a quarter second.
    auto groups = store->GroupWrites(std::chrono::milliseconds(250));
    const auto summary = engine.Run(options, std::nullopt, ui);
    // Finish runs inside the timed span, so the cost of the last transaction counts.
    groups->Finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!summary) {
      std::fprintf(stderr, "%s: the import did not run\n", label);
      std::exit(1);
    }
    const ImportCounts& counts = summary->counts;
    std::printf(
        "%-24s %7.3f s  %10.0f events/s  imported %d, skipped %d, failed %d  peak %8ld KiB "
        "= %.2f x file\n",
        label, seconds, static_cast<double>(facts.events) / seconds, counts.imported,
        counts.skipped, counts.failed, PeakKiB(),
        static_cast<double>(PeakKiB()) / static_cast<double>(facts.bytes / 1024));
  }
}

void Print(const char* label, const Phase& phase, const FileFacts& facts) {
  const RunResult median = phase.Median();
  const double megabytes = static_cast<double>(facts.bytes) / 1e6;
  const long fileKiB = static_cast<long>(facts.bytes / 1024);
  std::printf(
      "%-24s %7.3f s  %8.1f MB/s  %10.0f events/s  (best %7.1f MB/s)  peak %8ld KiB = %.2f x "
      "file\n",
      label, median.seconds, megabytes / median.seconds,
      static_cast<double>(median.events) / median.seconds, megabytes / phase.Best(),
      phase.MaxPeak(), static_cast<double>(phase.MaxPeak()) / static_cast<double>(fileKiB));
}

// Compares a run's counts with what was written. With details set it also compares EXDATE and
// attendee totals, which RunLibical does not collect. On a mismatch it prints both sides.
bool Check(const char* label, const RunResult& run, const FileFacts& facts, bool details) {
  const bool ok = run.events == facts.events &&
                  (!details || (run.exdates == facts.exdates && run.attendees == facts.attendees));
  if (!ok)
    std::fprintf(
        stderr, "%s: %ld events (%ld EXDATEs, %ld attendees), the file has %ld (%ld, %ld)\n", label,
        run.events, run.exdates, run.attendees, facts.events, facts.exdates, facts.attendees);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // strtod and strtol read text that is not a number as 0, which fails the check below. Writing
  // !(megabytes > 0) also rejects NaN.
  const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 40.0;
  const std::filesystem::path work =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() / "mirelo-import-bench";
  const long runs = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 3;
  if (!(megabytes > 0) || runs <= 0) {
    std::fprintf(stderr, "usage: import_bench [MEGABYTES] [WORK-DIR] [RUNS]\n");
    return 2;
  }
  const auto target = static_cast<uint64_t>(megabytes * 1e6);
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);

  long logRecords = 0;
  // Each log record is only counted, for the final summary line.
  ScopedLogEcho echo([&](int, const char*, std::string_view) { ++logRecords; });
  LumoCharConverter converter(SupportedEncodingsList({SupportedEncodingsList::Utf8Entry()}));
  bool ok = true;

  const auto mainFile = work / "calendar.ics";
  const auto writeStart = Clock::now();
  // With 5 zones from 1601, zone 0 starts in 1601 and zones 1 to 4 in 1602 to 1605.
  const FileFacts facts = WriteCalendar(mainFile, target, {5, 1601});
  std::printf(
      "file      %.1f MB, %ld events (%ld recurring), 5 zones from 1601; written in %.2f s\n",
      static_cast<double>(facts.bytes) / 1e6, facts.events, facts.recurring,
      std::chrono::duration<double>(Clock::now() - writeStart).count());

  long warnings = 0;
  Phase ours;
  Phase libical;
  // Alternated, so that neither profits from the other's warm caches alone.
  for (long r = 0; r < runs; ++r) {
    ours.runs.push_back(RunImport(mainFile, converter, warnings));
    libical.runs.push_back(RunLibical(mainFile));
  }
  // ok is combined after each Check, so every check runs and reports its mismatch.
  ok = Check("import", ours.Median(), facts, true) && ok;
  ok = Check("libical", libical.Median(), facts, false) && ok;
  Print("import", ours, facts);
  Print("libical", libical, facts);
  // Divides libical's time by the import's, so a value above 1 means the import is faster.
  std::printf("ratio import/libical: %.2f x (rate)\n",
              libical.Median().seconds / ours.Median().seconds);

  // The same size again, so that only the zones differ.
  struct Variant {
    const char* label;
    ZoneSet zones;
  };
  // Each variant gets its own file of the same target size, named by zone count and year, e.g.
  // zones-50-1601.ics.
  const Variant variants[] = {{"import, 1 zone from 1970", {1, 1970}},
                              {"import, 1 zone from 1601", {1, 1601}},
                              {"import, 50 zones 1601+", {50, 1601}}};
  for (const auto& variant : variants) {
    const auto file = work / ("zones-" + std::to_string(variant.zones.count) + "-" +
                              std::to_string(variant.zones.firstYear) + ".ics");
    const FileFacts variantFacts = WriteCalendar(file, target, variant.zones);
    Phase phase;
    for (long r = 0; r < runs; ++r) phase.runs.push_back(RunImport(file, converter, warnings));
    ok = Check(variant.label, phase.Median(), variantFacts, true) && ok;
    Print(variant.label, phase, variantFacts);
  }
  // Storing costs far more than reading: a smaller file of the same make.
  const auto storeFile = work / "store-calendar.ics";
  // A quarter of the target size, which is 10 MB with the default 40 MB.
  const FileFacts storeFacts = WriteCalendar(storeFile, target / 4, {5, 1601});
  std::printf("store file %.1f MB, %ld events (%ld recurring)\n",
              static_cast<double>(storeFacts.bytes) / 1e6, storeFacts.events, storeFacts.recurring);
  RunStoreImport(storeFile, work / "calendar.mirelo", converter, storeFacts);

  std::printf("log records %ld, messages %ld\n", logRecords, warnings);
  std::printf("output: %s\n", work.string().c_str());
  return ok ? 0 : 1;
}
