// Outlook over COM benchmark (Windows, under Wine): walks COUNT appointments
// (default 10 000) as the export reads them, once through the store's own objects
// and once through the late-bound seam against the stand-in's server in another
// process, where every member read is a round trip. Prints items per second for
// both and their ratio.
//
//   outlook_server_bench [COUNT]
//
// It registers MireloOutlook.exe (beside it) in the Wine prefix it runs in, over a
// store of its own, and removes the registration at the end: run it in a prefix of
// its own (README, "Benchmarks").
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "addin/running_outlook.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "platform/win32/com_apartment.h"
#include "store/calendar_store.h"
#include "tests/support/outlook_server.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace mirelo;
using Clock = std::chrono::steady_clock;

void Fill(const store::CalendarStore& store, long count) {
  const auto groups = store.GroupWrites(std::chrono::milliseconds(250));
  const auto items = store.DefaultCalendar()->GetItems();
  for (long i = 0; i < count; ++i) {
    auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(
        items->Add(outlook::ItemType::Appointment));
    item->SetSubject(u"Appointment number " +
                     std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    item->SetBody(u"Agenda: review, planning, questions.");
    item->SetLocation(u"Room " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    item->SetCategories(u"Business, Planning");
    item->SetStart(40179.375 + static_cast<double>(i) / 96.0);
    item->SetDuration(30 + static_cast<int32_t>(i % 4) * 15);
    item->SetReminderSet(i % 2 == 0);
    // One in twenty a weekly series, whose pattern the export reads as well.
    if (i % 20 == 0) item->GetRecurrencePattern()->SetOccurrences(10);
    item->Save();
  }
  groups->Finish();
}

// What the export reads of each item of a folder, by index as it walks it. The sum
// keeps the reads from being optimised away and shows that both walks saw the same.
double Walk(outlook::Application& application) {
  const auto items =
      application.GetNamespace()->GetDefaultFolder(outlook::kFolderCalendar)->GetItems();
  double sum = 0;
  const int32_t count = items->Count();
  for (int32_t i = 1; i <= count; ++i) {
    const auto item = std::dynamic_pointer_cast<outlook::AppointmentItem>(items->Item(i));
    sum += static_cast<double>(item->EntryID().size() + item->Subject().size() +
                               item->Location().size() + item->Categories().size());
    sum += item->Start() - item->End();
    sum += item->AllDayEvent() + item->ReminderSet() + item->ReminderMinutesBeforeStart() +
           item->Sensitivity() + item->Importance() + item->BusyStatus() + item->MeetingStatus();
    if (item->IsRecurring() && item->RecurrenceState() == 1) {
      const auto pattern = item->GetRecurrencePattern();
      sum += pattern->RecurrenceType() + pattern->Interval() + pattern->DayOfWeekMask() +
             pattern->Occurrences() + pattern->PatternStartDate();
    }
  }
  return sum;
}

// What one round trip costs: a property read, and an item fetched (its object made,
// handed across and released again).
void RoundTrips(outlook::Application& application) {
  const auto items =
      application.GetNamespace()->GetDefaultFolder(outlook::kFolderCalendar)->GetItems();
  const auto item = items->Item(1);
  constexpr int kCalls = 2000;
  auto start = Clock::now();
  for (int i = 0; i < kCalls; ++i) item->Subject();
  const double read = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  start = Clock::now();
  for (int i = 1; i <= kCalls; ++i) items->Item(i);
  const double fetch = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  std::printf("              %8.0f us a property read, %8.0f us an item fetched\n", read / kCalls,
              fetch / kCalls);
}

double Timed(const char* phase, long count, outlook::Application& application) {
  const auto start = Clock::now();
  const double sum = Walk(application);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double rate = static_cast<double>(count) / seconds;
  std::printf("%-13s %8ld items  %8.2f s  %10.0f items/s  (check %.3f)\n", phase, count, seconds,
              rate, sum);
  if (count >= 2000) RoundTrips(application);
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  if (count <= 0) {
    std::fprintf(stderr, "usage: outlook_server_bench [COUNT]\n");
    return 2;
  }
  const platform::ComApartment apartment;
  const test::TempDir dir;
  const auto file = dir / "calendar.mirelo";
  {
    const auto store = store::CalendarStore::Open(file);
    Fill(*store, count);
  }
  double direct = 0;
  {
    const auto store = store::CalendarStore::Open(file);
    direct = Timed("direct", count, *store->Application());
  }
  test::RegisterOutlookServer(file);
  double overCom = 0;
  try {
    const auto application = addin::ConnectToOutlook();
    overCom = Timed("over COM", count, *application);
  } catch (const outlook::ComError& error) {
    std::fprintf(stderr, "over COM: %s\n", error.what());
  }
  test::RunOutlookServer({L"/UnregServer"});
  if (overCom <= 0) return 1;
  std::printf("the direct walk is %.1f times as fast\n", direct / overCom);
  return 0;
}
