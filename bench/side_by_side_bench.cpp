// Side-by-side benchmark of the store and the export, each phase as a whole process
// as a user runs it: `mirelo add` of COUNT items (one in five a weekly series with a
// deleted and a moved occurrence), `list --json`, `export` to one file and to one
// file per item, and `list --occurrences` of one month; beside them libical parsing
// the exported file and serialising its component tree again (timed around the
// serialisation alone), each in a process of its own. Every row prints the median run's time,
// events per second, the peak resident memory of its process, and its rate against libical's: the
// reading rows (add, list) against libical's parse, the writing rows (export) against libical's
// serialisation.
//
//   side_by_side_bench [COUNT] [WORK-DIR] [RUNS]   (default 20 000 items, 3 runs)
//
// Build the release tree for real figures: `mirelo` is taken from beside this program.
#include <fcntl.h>
#include <libical/ical.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Measure {
  double seconds = 0;
  long peakKiB = 0;
};

// Starts the work of a row as a process of its own; its id, or -1.
using Launch = std::function<pid_t()>;

// Waits for the process `launch` starts and measures it whole: its time and its
// peak resident memory. Nullopt when it failed.
std::optional<Measure> Measured(const Launch& launch) {
  std::fflush(nullptr);
  const auto start = Clock::now();
  const pid_t child = launch();
  if (child < 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return std::nullopt;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Measure{seconds, usage.ru_maxrss};
}

// `work` in a forked copy of this process, which holds little but the file.
Launch Forked(std::function<int()> work) {
  return [work] {
    const pid_t child = fork();
    if (child == 0) _exit(work());
    return child;
  };
}

// `mirelo ARGS...` with its output to /dev/null. The peak a process reports counts
// from the peak of the process it was started from: this one must stay small.
Launch Mirelo(const fs::path& program, std::vector<std::string> arguments) {
  return [program, arguments] {
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& one : all) argv.push_back(one.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    if (posix_spawn(&child, all.front().c_str(), &actions, nullptr, argv.data(), environ) != 0)
      child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
  };
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One day's plain item or a weekly series, all in 2020-2029.
nlohmann::json Item(long i) {
  const long day = i % 3650;
  const int year = 2020 + static_cast<int>(day / 365);
  const int month = 1 + static_cast<int>(day % 365) / 31 % 12;
  const int mday = 1 + static_cast<int>(day % 14);  // a series' third week in the month
  const int hour = 8 + static_cast<int>(i % 9);
  char start[32], end[32];
  std::snprintf(start, sizeof start, "%04d-%02d-%02dT%02d:00:00", year, month, mday, hour);
  std::snprintf(end, sizeof end, "%04d-%02d-%02dT%02d:45:00", year, month, mday, hour);
  nlohmann::json item = {
      {"subject", "Meeting " + std::to_string(i) + " – Übung"},
      {"body", "Agenda: review, planning, questions.\r\nBring the figures."},
      {"location", "Room " + std::to_string(i % 40)},
      {"categories", i % 2 ? "Business" : "Business, Planning"},
      {"start", start},
      {"end", end},
      {"reminderMinutes", 15},
      {"recipients",
       {{{"type", 1}, {"address", "anna.berg@example.com"}, {"name", "Anna Berg"}},
        {{"type", 2}, {"address", "tomas.novak@example.com"}, {"name", "Tomáš Novák"}}}},
  };
  if (i % 5 == 0) {
    const auto at = [&](int plusDays, int h, int m) {
      char text[32];
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", year, month, mday + plusDays,
                    h, m);
      return std::string(text);
    };
    item["recurrence"] = {{"type", 1},
                          {"occurrences", 10},
                          {"exceptions",
                           {{{"originalDate", at(7, hour, 0)}, {"deleted", true}},
                            {{"originalDate", at(14, hour, 0)},
                             {"start", at(14, hour, 30)},
                             {"end", at(14, hour, 59)}}}}};
  }
  return item;
}

struct Row {
  const char* name;
  long events;
  bool writes;  // compared with libical's serialisation, else with its parse
  std::function<void()> prepare;
  Launch launch;
};

std::optional<Measure> Median(const Row& row, int runs) {
  std::vector<Measure> all;
  for (int i = 0; i < runs; ++i) {
    if (row.prepare) row.prepare();
    const auto one = Measured(row.launch);
    if (!one) return std::nullopt;
    all.push_back(*one);
  }
  std::sort(all.begin(), all.end(),
            [](const Measure& a, const Measure& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  const fs::path work =
      argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "mirelo-side-by-side";
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  if (count <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: side_by_side_bench [COUNT] [WORK-DIR] [RUNS]\n");
    return 2;
  }
  const fs::path mirelo = fs::canonical("/proc/self/exe").parent_path() / "mirelo";
  fs::remove_all(work);
  fs::create_directories(work);
  // This process stays small: its children's peaks start from its own (see Mirelo).
  // The items are written, and the file read, by children.
  const fs::path json = work / "items.json";
  if (!Measured(Forked([&] {
        nlohmann::json items = nlohmann::json::array();
        for (long i = 0; i < count; ++i) items.push_back(Item(i));
        std::ofstream(json) << items.dump();
        return 0;
      }))) {
    std::fprintf(stderr, "side_by_side_bench: cannot write %s\n", json.string().c_str());
    return 1;
  }
  const fs::path store = work / "store.mirelo";
  const auto removeStore = [store] {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
  };
  const auto emptyFolder = [](const fs::path& folder) {
    return [folder] {
      fs::remove_all(folder);
      fs::create_directories(folder);
    };
  };
  // The store every later row reads, and the file libical reads.
  removeStore();
  if (!Measured(Mirelo(mirelo, {"add", "--json", json.string(), "--store", store.string()}))) {
    std::fprintf(stderr, "side_by_side_bench: mirelo add failed\n");
    return 1;
  }
  const fs::path one = work / "one";
  emptyFolder(one)();
  if (!Measured(Mirelo(mirelo, {"export", "--store", store.string(), "--out", one.string()}))) {
    std::fprintf(stderr, "side_by_side_bench: mirelo export failed\n");
    return 1;
  }
  const fs::path ics = one / "Calendar.ics";
  long events = 0;
  {
    std::ifstream in(ics, std::ios::binary);
    for (std::string line; std::getline(in, line);) events += line.rfind("BEGIN:VEVENT", 0) == 0;
  }
  const long month = [&] {
    std::string out;
    FILE* pipe = popen((mirelo.string() +
                        " list --occurrences --from 2024-03-01 --to 2024-03-31 "
                        "--store '" +
                        store.string() + "'")
                           .c_str(),
                       "r");
    if (!pipe) return 0L;
    long lines = 0;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) lines += c == '\n';
    pclose(pipe);
    return lines;
  }();

  const Row libicalParse{"libical parse", events, false, nullptr, Forked([&] {
                           const std::string text = ReadAll(ics);
                           icalcomponent* calendar = icalparser_parse_string(text.c_str());
                           const bool ok = calendar != nullptr;
                           if (calendar) icalcomponent_free(calendar);
                           return ok ? 0 : 1;
                         })};
  // The serialisation alone: the child parses first, then writes the time of the
  // serialisation where this process reads it.
  const fs::path serialiseTime = work / "serialise.seconds";
  const Row libicalWrite{"libical serialise", events, true, nullptr, Forked([&] {
                           const std::string text = ReadAll(ics);
                           icalcomponent* calendar = icalparser_parse_string(text.c_str());
                           if (!calendar) return 1;
                           const auto start = Clock::now();
                           char* bytes = icalcomponent_as_ical_string(calendar);
                           const double seconds =
                               std::chrono::duration<double>(Clock::now() - start).count();
                           const bool ok = bytes != nullptr && std::strlen(bytes) > 0;
                           icalcomponent_free(calendar);
                           std::ofstream(serialiseTime) << seconds;
                           return ok ? 0 : 1;
                         })};
  const auto parse = Median(libicalParse, runs);
  std::optional<Measure> serialise;
  std::vector<double> serialiseSeconds;
  for (int i = 0; i < runs; ++i) {
    serialise = Measured(libicalWrite.launch);
    if (!serialise) break;
    double seconds = 0;
    std::ifstream(serialiseTime) >> seconds;
    serialiseSeconds.push_back(std::max(1e-6, seconds));
  }
  if (!parse || !serialise) {
    std::fprintf(stderr, "side_by_side_bench: libical failed on %s\n", ics.string().c_str());
    return 1;
  }
  std::sort(serialiseSeconds.begin(), serialiseSeconds.end());
  serialise->seconds = serialiseSeconds[serialiseSeconds.size() / 2];

  const fs::path items = work / "items";
  const std::vector<Row> rows = {
      {"add", count, false, removeStore,
       Mirelo(mirelo, {"add", "--json", json.string(), "--store", store.string()})},
      {"list --json", count, false, nullptr,
       Mirelo(mirelo, {"list", "--json", "--store", store.string()})},
      {"export one file", events, true, emptyFolder(one),
       Mirelo(mirelo, {"export", "--store", store.string(), "--out", one.string()})},
      {"export per item", events, true, emptyFolder(items),
       Mirelo(mirelo,
              {"export", "--file-per-item", "--store", store.string(), "--out", items.string()})},
      {"one month", month, false, nullptr,
       Mirelo(mirelo, {"list", "--occurrences", "--from", "2024-03-01", "--to", "2024-03-31",
                       "--store", store.string()})},
  };
  std::printf("%ld items (%ld series), %ld events in the exported file, %d runs each\n", count,
              (count + 4) / 5, events, runs);
  const auto print = [&](const char* name, long n, const Measure& m, bool writes) {
    const double rate = static_cast<double>(n) / m.seconds;
    const double yardstick =
        static_cast<double>(events) / (writes ? serialise->seconds : parse->seconds);
    std::printf("%-18s %8ld events %8.3f s %10.0f events/s  peak %8ld KiB  %5.2f x libical\n", name,
                n, m.seconds, rate, m.peakKiB, rate / yardstick);
  };
  print(libicalParse.name, events, *parse, false);
  print(libicalWrite.name, events, *serialise, true);
  bool ok = true;
  for (const auto& row : rows) {
    const auto measured = Median(row, runs);
    if (!measured) {
      std::fprintf(stderr, "side_by_side_bench: %s failed\n", row.name);
      ok = false;
      continue;
    }
    print(row.name, row.events, *measured, row.writes);
  }
  std::printf("output: %s\n", work.string().c_str());
  return ok ? 0 : 1;
}
