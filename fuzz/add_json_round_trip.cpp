/*
 * Checks that what `mirelo add --json` accepts survives a round trip. Each step runs the CLI
 * in-process on argument lists, with its output and errors caught in strings. Each step runs only
 * after the one before has passed. The first failing step is returned with its status and error
 * text.
 */
#include "fuzz/add_json_round_trip.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "cli/run.h"

namespace mirelo::fuzz {
namespace {

struct Outcome {
  int status = 0;
  std::string out, err;
};

Outcome Run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = cli::RunMirelo(args, out, err);
  return {status, out.str(), err.str()};
}

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WithoutEntryIds(const std::string& json) {
  // Each store assigns its own ids, so they are blanked (uppercase hex only) before the two lists
  // are compared.
  return std::regex_replace(json, std::regex("\"entryId\":\"[0-9A-F]*\""), "\"entryId\":\"\"");
}

std::string Fault(const std::string& step, const Outcome& outcome) {
  return step + " (status " + std::to_string(outcome.status) + "): " + outcome.err;
}

}  // namespace

std::string AddJsonRoundTripFault(std::string_view bytes, const std::filesystem::path& workDir) {
  std::error_code ignored;
  // Errors removing the old folder are ignored; create_directories throws if the output folder
  // cannot be made.
  std::filesystem::remove_all(workDir, ignored);
  std::filesystem::create_directories(workDir / "out");
  const std::string first = (workDir / "first.mirelo").string();
  const std::string second = (workDir / "second.mirelo").string();
  Write(workDir / "in.json", bytes);

  const auto added = Run({"add", "--json", (workDir / "in.json").string(), "--store", first});
  // Status 1, input refused with a message, is an acceptable result; any other non-zero status is
  // a fault.
  if (added.status != 0 && added.status != 1) return Fault("add", added);
  // Input that is not an array of items adds nothing and makes no store.
  if (!std::filesystem::exists(first)) return "";

  const auto listed = Run({"list", "--json", "--store", first});
  if (listed.status != 0) return Fault("list --json", listed);
  Write(workDir / "listed.json", listed.out);
  // Whatever was accepted once must be accepted again, whole.
  const auto again = Run({"add", "--json", (workDir / "listed.json").string(), "--store", second});
  // Re-adding the listed items must succeed fully: here even status 1 is a fault.
  if (again.status != 0) return Fault("add of the listed items", again);
  const auto relisted = Run({"list", "--json", "--store", second});
  if (relisted.status != 0) return Fault("list --json of the second store", relisted);
  if (WithoutEntryIds(relisted.out) != WithoutEntryIds(listed.out))
    return "the second list differs from the first:\n" + listed.out + "\n" + relisted.out;

  // The occurrence listing only has to succeed; its output is not checked.
  const auto occurrences = Run(
      {"list", "--occurrences", "--from", "2000-01-01", "--to", "2030-12-31", "--store", second});
  if (occurrences.status != 0) return Fault("list --occurrences", occurrences);
  // Items the calendar formats cannot hold fail with a message (status 1); nothing else
  // may go wrong.
  const auto exported = Run({"export", "--store", second, "--out", (workDir / "out").string()});
  if (exported.status != 0 && exported.status != 1) return Fault("export", exported);
  return "";
}

}  // namespace mirelo::fuzz
