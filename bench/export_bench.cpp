// Export benchmark: fills a fresh store with N non-recurring appointments (default
// 100 000), then exports them to one .ics file and to one file per item, printing
// items per second and the peak resident memory of each export. In one-file mode
// the peak must not grow with N: each event is written and its buffer emptied.
//
//   export_bench [COUNT] [WORK-DIR]
//
// Configure a plain release tree (-DMIRELO_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release)
// for real figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/peak_memory.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/export/vcal_export.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/calendar_store.h"
#include "tests/support/scripted_run.h"

namespace {

using namespace mirelo;
using Clock = std::chrono::steady_clock;
using mirelo::bench::PeakKiB;
using mirelo::bench::ResetPeak;

// Adds count appointments to the store's default calendar and saves each one before building the
// next. Field values cycle with i: the subject letter repeats every 26 items, the room every 10,
// and the reminder every 2. The items differ without any random input, so runs with the same count
// fill the same store.
void Fill(store::CalendarStore& store, long count) {
  const auto items = store.DefaultCalendar()->GetItems();
  for (long i = 0; i < count; ++i) {
    auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
        items->Add(outlook::ItemType::Appointment));
    item->SetSubject(u"Appointment number " +
                     std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" – Übung");
    item->SetBody(u"Agenda: review, planning, questions.\r\nBring the figures.");
    item->SetLocation(u"Room " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    item->SetCategories(u"Business, Planning");
    // Distinct starts, so that item files need no numbering.
    item->SetStart(40179.375 + static_cast<double>(i) / 96.0);
    // Durations cycle through 30, 45, 60 and 75 minutes. For example, i = 5 gives 30 + (5 % 4) ×
    // 15 = 45.
    item->SetDuration(30 + static_cast<int32_t>(i % 4) * 15);
    item->SetReminderSet(i % 2 == 0);
    item->SetMeetingStatus(i % 3 == 0 ? outlook::MeetingStatus::kMeeting
                                      : outlook::MeetingStatus::kNonMeeting);
    // Every third item gets one recipient. This uses the same i % 3 test that makes it a meeting
    // above.
    if (i % 3 == 0) item->GetRecipients()->Add(u"Anna Berg <anna.berg@example.com>");
    item->Save();
  }
}

// Runs one export of the default calendar into a freshly emptied directory and prints its figures.
// It returns false when the engine gave no result or when any item failed. The peak is reset just
// before the timed run, so memory from the fill and from an earlier export does not count toward
// this one.
bool Export(const char* phase, const std::shared_ptr<store::CalendarStore>& store,
            LumoCharConverter& converter, const std::filesystem::path& directory, bool oneFile) {
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  ExportOptions options;
  options.folder = store->DefaultCalendar();
  options.directory = platform::PathToText(directory);
  options.oneFile = oneFile;
  options.encoding = u"UTF-8";
  test::ScriptedRun ui;
  CvCalExport engine;
  engine.Connect(*store->Redemption(), converter);
  ResetPeak();
  const auto start = Clock::now();
  const auto result = engine.Run(options, std::nullopt, nullptr, ui);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Messages the run sent to the scripted interface go to stderr, which keeps them apart from the
  // figures on stdout.
  for (const auto& message : ui.messages)
    std::fprintf(stderr, "message: %s\n", platform::ToUtf8(message).c_str());
  if (!result) {
    std::fprintf(stderr, "%s: the export could not run (see the log)\n", phase);
    return false;
  }
  const ExportSummary& summary = *result;
  std::printf("%-9s %8d items  %8.2f s  %10.0f items/s  peak %7ld KiB  (failed %d)\n", phase,
              summary.exported, seconds, summary.exported / seconds, PeakKiB(), summary.failed);
  return summary.failed == 0;
}

}  // namespace

// A COUNT that is not a number parses as 0 and, like a negative count, ends with the usage text.
int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  const std::filesystem::path work =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() / "mirelo-export-bench";
  if (count <= 0) {
    std::fprintf(stderr, "usage: export_bench [COUNT] [WORK-DIR]\n");
    return 2;
  }
  // The work directory is wiped first. Without that, a store left by an earlier run would be
  // reopened and get count more items on top of the old ones.
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  const auto store = store::CalendarStore::Open(work / "calendar.mirelo");
  const auto fillStart = Clock::now();
  Fill(*store, count);
  std::printf("filled    %8ld items  %8.2f s\n", count,
              std::chrono::duration<double>(Clock::now() - fillStart).count());
  LumoCharConverter converter(SupportedEncodingsList({SupportedEncodingsList::Utf8Entry()}));
  // The per-item export runs even when the first export failed. Export is called before &&
  // combines the result with ok, so short-circuiting cannot skip it.
  bool ok = Export("one file", store, converter, work / "one", true);
  ok = Export("per item", store, converter, work / "items", false) && ok;
  std::printf("output: %s\n", work.string().c_str());
  return ok ? 0 : 1;
}
