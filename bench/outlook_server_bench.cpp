// Outlook over COM benchmark (Windows, under Wine): walks COUNT appointments
// (default 10 000) as the export reads them, once through the store's own objects
// and once through the late-bound seam against the stand-in's server in another
// process, where every member read is a round trip; then exports them to one file
// with the tool, once on the store and once with "--outlook". Prints items per second
// for each and the ratios.
//
//   outlook_server_bench [COUNT] [--export-only]
//
// It registers MireloOutlook.exe and MireloRedemption.dll (beside it) in the Wine
// prefix it runs in, over a store of its own, and removes both registrations at the
// end: run it in a prefix of its own (README, "Benchmarks").
#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "addin/running_outlook.h"
#include "cli/run.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/folder.h"
#include "engine/core/outlook/items.h"
#include "engine/core/outlook/name_space.h"
#include "engine/core/outlook/recurrence_pattern.h"
#include "platform/library.h"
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
           static_cast<int32_t>(item->Sensitivity()) + static_cast<int32_t>(item->Importance()) +
           static_cast<int32_t>(item->BusyStatus()) + static_cast<int32_t>(item->MeetingStatus());
    if (item->IsRecurring() && item->RecurrenceState() == outlook::RecurrenceState::kMaster) {
      const auto pattern = item->GetRecurrencePattern();
      sum += static_cast<int32_t>(pattern->RecurrenceType()) + pattern->Interval() +
             pattern->DayOfWeekMask() + pattern->Occurrences() + pattern->PatternStartDate();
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

// The Redemption stand-in registered as regsvr32 would, for as long as this lives.
class RegisteredRedemption {
 public:
  RegisteredRedemption()
      : library_(
            platform::Library::LoadFile(platform::ModuleDirectory() / "MireloRedemption.dll")) {
    registered_ = Call("DllRegisterServer");
  }
  ~RegisteredRedemption() {
    if (registered_) Call("DllUnregisterServer");
  }
  RegisteredRedemption(const RegisteredRedemption&) = delete;
  RegisteredRedemption& operator=(const RegisteredRedemption&) = delete;
  bool Registered() const { return registered_; }

 private:
  bool Call(const char* name) const {
    if (!library_.IsLoaded()) return false;
    const auto entry = reinterpret_cast<HRESULT(WINAPI*)()>(library_.Symbol(name));
    return entry && SUCCEEDED(entry());
  }
  platform::Library library_;
  bool registered_ = false;
};

// One export of the default calendar to one file with the tool, in this process.
double TimedExport(const char* phase, long count, const std::vector<std::string>& source) {
  const test::TempDir out;
  std::vector<std::string> args = {"export", "--out", out.path().string()};
  args.insert(args.end(), source.begin(), source.end());
  std::ostringstream report, errors;
  const auto start = Clock::now();
  const int status = cli::RunMirelo(args, report, errors);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const std::string first = report.str().substr(0, report.str().find('\n'));
  std::printf("%-13s %8ld items  %8.2f s  %10.0f items/s  (%s)\n", phase, count, seconds,
              static_cast<double>(count) / seconds, first.c_str());
  if (status != 0) {
    std::fprintf(stderr, "%s: status %d: %s\n", phase, status, errors.str().c_str());
    return 0;
  }
  return static_cast<double>(count) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 10000;
  bool walk = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--export-only") == 0)
      walk = false;
    else
      count = std::strtol(argv[i], nullptr, 10);
  }
  if (count <= 0) {
    std::fprintf(stderr, "usage: outlook_server_bench [COUNT] [--export-only]\n");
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
  if (walk) {
    const auto store = store::CalendarStore::Open(file);
    direct = Timed("direct", count, *store->Application());
  }
  test::RegisterOutlookServer(file);
  double overCom = 0;
  if (walk) {
    try {
      const auto application = addin::ConnectToOutlook();
      overCom = Timed("over COM", count, *application);
    } catch (const outlook::ComError& error) {
      std::fprintf(stderr, "over COM: %s\n", error.what());
    }
  }
  double exportDirect = 0, exportOverCom = 0;
  {
    const RegisteredRedemption redemption;
    if (!redemption.Registered()) std::fprintf(stderr, "MireloRedemption.dll: not registered\n");
    exportDirect = TimedExport("export", count, {"--store", file.string()});
    exportOverCom = TimedExport("export -o", count, {"--outlook"});
    test::WaitForOutlookServerToEnd(std::chrono::seconds(20));
  }
  test::RunOutlookServer({L"/UnregServer"});
  if (walk && overCom > 0) std::printf("the direct walk is %.1f times as fast\n", direct / overCom);
  if (exportOverCom > 0)
    std::printf("the direct export is %.1f times as fast as the one with --outlook\n",
                exportDirect / exportOverCom);
  return (walk && overCom <= 0) || exportOverCom <= 0 ? 1 : 0;
}
