#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cli/item_json.h"
#include "cli/json_array_reader.h"
#include "cli/store_option.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

std::string ItemName(size_t index, const nlohmann::json& item) {
  std::string name = "item " + std::to_string(index + 1);
  if (item.is_object()) {
    const auto subject = item.find("subject");
    if (subject != item.end() && subject->is_string())
      name += " (\"" + subject->get<std::string>() + "\")";
  }
  return name;
}

std::string FaultText(const JsonArrayFault& fault) {
  switch (fault.kind) {
    case JsonArrayFault::Kind::kOutOfRange: return "holds a number out of range";
    case JsonArrayFault::Kind::kNotAnArray: return "must hold a JSON array of items";
    case JsonArrayFault::Kind::kNotJson: break;
  }
  return "is not valid JSON (at byte " + std::to_string(fault.byte) + ")";
}

int RunAddChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const auto fileName = arguments.Value("json");
  if (!fileName || fileName->empty()) throw UsageError("give the items with --json FILE");
  const std::filesystem::path file = platform::PathFromArgument(*fileName);
  std::error_code sizeError;
  // Asked for the reason it gives when there is no such file, or a folder.
  static_cast<void>(std::filesystem::file_size(file, sizeError));
  std::ifstream in(file, std::ios::binary);
  if (sizeError || !in) {
    err << "mirelo: add: cannot read '" << *fileName << "'"
        << (sizeError ? ": " + sizeError.message() : std::string()) << '\n';
    return kExitItemsFailed;
  }
  // Read once before anything is added, so that a damaged file adds nothing; the
  // items are read one at a time, so that a file of any length takes the memory of
  // one item.
  if (const auto fault = ReadJsonArray(in, [](size_t, nlohmann::json&&) {})) {
    err << "mirelo: add: '" << *fileName << "' " << FaultText(*fault) << "; nothing added\n";
    return kExitItemsFailed;
  }
  const auto session = OpenSession(arguments, StoreUse::kWrite, err);
  if (!session) return kExitItemsFailed;
  const auto mapi = session->Redemption()->CreateMapiUtils();
  if (!mapi) {
    err << "mirelo: add: Redemption's MAPI utilities cannot be created; nothing added\n";
    return kExitItemsFailed;
  }
  // Grouped, as the import's: each item stays whole, and the store spends its time on
  // the items rather than on a transaction for each.
  const auto groups = session->GroupWrites(std::chrono::milliseconds(250));
  size_t added = 0, failed = 0;
  in.clear();
  in.seekg(0);
  const auto fault = ReadJsonArray(in, [&](size_t i, nlohmann::json&& item) {
    try {
      session->AddItem(*mapi, ReadItemJson(item));
      ++added;
    } catch (const ItemJsonError& error) {
      ++failed;
      err << "mirelo: add: " << ItemName(i, item);
      if (!error.Member().empty()) err << ", member '" << error.Member() << "'";
      err << ": " << error.what() << "; not added\n";
    } catch (const outlook::ComError& error) {
      ++failed;
      err << "mirelo: add: " << ItemName(i, item) << ": " << platform::ToUtf8(error.Description())
          << "; not added\n";
    }
  });
  if (fault) {
    // The file changed between the two readings.
    err << "mirelo: add: '" << *fileName << "' " << FaultText(*fault)
        << "; the items before that were added\n";
    ++failed;
  }
  try {
    if (groups) groups->Finish();
  } catch (const outlook::ComError& error) {
    err << "mirelo: add: " << platform::ToUtf8(error.Description())
        << "; the items added last may be missing from the store\n";
    return kExitItemsFailed;
  }
  out << "added " << added << " item" << (added == 1 ? "" : "s");
  if (failed) out << ", " << failed << " failed";
  out << '\n';
  return failed ? kExitItemsFailed : kExitSuccess;
}

// A failure of the store itself (a locked or damaged file) ends the command with a
// message rather than an exception.
int RunAdd(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  try {
    return RunAddChecked(arguments, out, err);
  } catch (const outlook::ComError& error) {
    err << "mirelo: add: " << platform::ToUtf8(error.Description()) << '\n';
  }
  return kExitItemsFailed;
}

}  // namespace

Command AddCommand() {
  return {"add",
          "add appointments from a JSON file to the store",
          {{"json", true, "the JSON file: an array of items (see the README)"},
           StoreFlag(),
           OutlookFlag()},
          false,
          RunAdd};
}

}  // namespace mirelo::cli
