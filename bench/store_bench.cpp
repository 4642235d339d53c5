// Store benchmark: adds N appointments (default 100 000) to a fresh store, reopens
// it and reads every item's properties, printing items per second and the peak
// resident memory of each phase. Then the expansion of series: one month of a daily
// series without end, near its start and 2 000 years later, against one month of a
// series that ends a week later; the three take about the same time, because a walk
// over occurrences costs what the range holds, not what the series holds.
//
//   store_bench [COUNT] [STORE-FILE]
//
// Numbers from a sanitizer build are far from a release build's; configure a
// plain build (-DMIRELO_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) for real figures.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/peak_memory.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/outlook/recipient.h"
#include "engine/core/outlook/recipients.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/locale_format.h"
#include "store/calendar_store.h"

namespace {

using namespace mirelo::outlook;
using Clock = std::chrono::steady_clock;
using mirelo::bench::PeakKiB;
using mirelo::bench::ResetPeak;

// Walks the occurrences of `subject` between two restriction dates `rounds` times,
// as the import lists a series; returns how many it saw.
// Without a subject, every occurrence in the range.
long WalkRange(const std::shared_ptr<Folder>& folder, const std::u16string& subject,
               const std::u16string& from, const std::u16string& to, int rounds) {
  long seen = 0;
  for (int i = 0; i < rounds; ++i) {
    auto items = folder->GetItems();
    items->Sort(u"[Start]", false);
    items->SetIncludeRecurrences(true);
    std::u16string filter = u"[Start] >= \"" + from + u"\" And [Start] <= \"" + to + u"\"";
    if (!subject.empty()) filter += u" And [Subject] = \"" + subject + u"\"";
    items = items->Restrict(filter);
    for (auto item = items->GetFirst(); item; item = items->GetNext()) ++seen;
  }
  return seen;
}

void Expansion(const std::filesystem::path& file) {
  platform::OverrideUserDateTimeFormat(
      platform::DateTimeFormat{u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"});
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  const auto store = mirelo::store::CalendarStore::Open(file);
  const auto folder = store->DefaultCalendar();
  const auto add = [&](const std::u16string& subject, double start, int32_t occurrences) {
    auto item =
        std::dynamic_pointer_cast<AppointmentItem>(folder->GetItems()->Add(ItemType::Appointment));
    item->SetSubject(subject);
    item->SetStart(start);
    item->SetDuration(30);
    const auto pattern = item->GetRecurrencePattern();
    pattern->SetRecurrenceType(RecurrenceType::kDaily);
    if (occurrences > 0) pattern->SetOccurrences(occurrences);
    item->Save();
  };
  add(u"Endless", 40182.375, 0);  // daily from 2010-01-04 09:00, no end
  add(u"Short", 40238.375, 7);    // daily from 2010-03-01 09:00, one week
  constexpr int kRounds = 200;
  const struct {
    const char* name;
    const char16_t* subject;
    const char16_t* from;
    const char16_t* to;
  } cases[] = {
      {"no end, March 2010", u"Endless", u"3/1/2010 12:00 AM", u"3/31/2010 11:59 PM"},
      {"no end, March 4010", u"Endless", u"3/1/4010 12:00 AM", u"3/31/4010 11:59 PM"},
      {"one week, March 2010", u"Short", u"3/1/2010 12:00 AM", u"3/31/2010 11:59 PM"},
  };
  for (const auto& c : cases) {
    const auto start = Clock::now();
    const long seen = WalkRange(folder, c.subject, c.from, c.to, kRounds);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("expand   %-22s %3ld occurrences  %8.3f ms a month\n", c.name, seen / kRounds,
                ms / kRounds);
  }
  // One month of every subject, beside more and more series that ended years before:
  // the time must stay the same.
  const auto addEnded = [&](int from, int to) {
    const auto batch = store->GroupWrites(std::chrono::milliseconds(250));
    for (int i = from; i < to; ++i) {
      auto item = std::dynamic_pointer_cast<AppointmentItem>(
          folder->GetItems()->Add(ItemType::Appointment));
      item->SetSubject(u"Ended series " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
      item->SetStart(32874.375 + (i % 5000));  // from 1990-01-01 09:00
      item->SetDuration(45);
      item->GetRecurrencePattern()->SetOccurrences(10);  // weekly, ten weeks
      item->Save();
    }
    batch->Finish();
  };
  int ended = 0;
  for (const int total : {2000, 20000}) {
    addEnded(ended, total);
    ended = total;
    constexpr int kMonthRounds = 20;
    const auto start = Clock::now();
    const long seen =
        WalkRange(folder, u"", u"3/1/2010 12:00 AM", u"3/31/2010 11:59 PM", kMonthRounds);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("month    beside %5d ended series  %3ld occurrences  %8.3f ms\n", total,
                seen / kMonthRounds, ms / kMonthRounds);
  }
}

void Report(const char* phase, long count, Clock::duration elapsed) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  std::printf("%-8s %8ld items  %8.2f s  %10.0f items/s  peak %7ld KiB\n", phase, count, seconds,
              static_cast<double>(count) / seconds, PeakKiB());
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  const std::filesystem::path file =
      argc > 2 ? std::filesystem::path(argv[2])
               : std::filesystem::temp_directory_path() / "mirelo-store-bench.mirelo";
  if (count <= 0) {
    std::fprintf(stderr, "usage: store_bench [COUNT] [STORE-FILE]\n");
    return 2;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);

  ResetPeak();
  auto start = Clock::now();
  {
    const auto store = mirelo::store::CalendarStore::Open(file);
    const auto mapi = store->Redemption()->CreateMapiUtils();
    const auto items = store->DefaultCalendar()->GetItems();
    for (long i = 0; i < count; ++i) {
      auto item = std::dynamic_pointer_cast<AppointmentItem>(items->Add(ItemType::Appointment));
      item->SetSubject(u"Appointment number " +
                       std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" – Übung");
      item->SetBody(u"Agenda: review, planning, questions.\r\nBring the figures.");
      item->SetLocation(u"Room " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
      item->SetCategories(u"Business, Planning");
      item->SetStart(40179.375 + static_cast<double>(i % 3650) +
                     static_cast<double>(i % 7) / 24.0);  // from 2010-01-01 09:00
      item->SetDuration(30 + static_cast<int32_t>(i % 4) * 15);
      item->SetReminderSet(i % 2 == 0);
      item->SetMeetingStatus(i % 3 == 0 ? MeetingStatus::kMeeting : MeetingStatus::kNonMeeting);
      if (i % 3 == 0) {
        item->GetRecipients()->Add(u"Anna Berg <anna.berg@example.com>");
        item->GetRecipients()->Add(u"Tomáš Novák <tomas.novak@example.com>")->SetType(2);
      }
      const PropertyTag label = mapi->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false);
      mapi->HrSetOneProp(item, WithType(label, kPtLong),
                         Variant::Long(static_cast<int32_t>(i % 11)), false);
      item->Save();
    }
  }
  Report("add", count, Clock::now() - start);

  ResetPeak();
  start = Clock::now();
  long read = 0;
  {
    const auto store = mirelo::store::CalendarStore::Open(file);
    const auto mapi = store->Redemption()->CreateMapiUtils();
    const auto items = store->DefaultCalendar()->GetItems();
    items->Sort(u"[Start]", false);
    std::size_t checksum = 0;
    for (auto item = items->GetFirst(); item; item = items->GetNext()) {
      const auto appointment = std::dynamic_pointer_cast<AppointmentItem>(item);
      checksum += appointment->Subject().size() + appointment->Body().size() +
                  appointment->Location().size() + appointment->Categories().size() +
                  static_cast<std::size_t>(appointment->Duration()) +
                  static_cast<std::size_t>(appointment->Start()) +
                  static_cast<std::size_t>(appointment->ReminderSet()) +
                  static_cast<std::size_t>(appointment->GetRecipients()->Count());
      const PropertyTag label = mapi->GetIDsFromNames(item, kPsetidAppointment, kLidLabel, false);
      checksum +=
          static_cast<std::size_t>(mapi->HrGetOneProp(item, WithType(label, kPtLong)).AsLong());
      ++read;
    }
    if (checksum == 0) std::printf("(empty)\n");
  }
  Report("read", read, Clock::now() - start);
  std::printf("store file: %s (%.1f MiB)\n", file.string().c_str(),
              static_cast<double>(std::filesystem::file_size(file)) / 1048576.0);
  Expansion(file.string() + "-series");
  return read == count ? 0 : 1;
}
