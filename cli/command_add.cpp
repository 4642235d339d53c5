#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command.h"
#include "cli/item_json.h"
#include "cli/store_option.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/seed/item_creation.h"
#include "store/store_error.h"

namespace mirelo::cli {
namespace {

// A calendar of a few thousand items is well below this; anything larger is not
// what this command is for.
constexpr std::uintmax_t kMaxJsonBytes = 64u << 20;

std::string ItemName(size_t index, const nlohmann::json& item) {
  std::string name = "item " + std::to_string(index + 1);
  if (item.is_object()) {
    const auto subject = item.find("subject");
    if (subject != item.end() && subject->is_string())
      name += " (\"" + subject->get<std::string>() + "\")";
  }
  return name;
}

int RunAddChecked(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const auto fileName = arguments.Value("json");
  if (!fileName || fileName->empty()) throw UsageError("give the items with --json FILE");
  const std::filesystem::path file = platform::PathFromArgument(*fileName);
  std::error_code sizeError;
  const auto size = std::filesystem::file_size(file, sizeError);
  if (sizeError) {
    err << "mirelo: add: cannot read '" << *fileName << "': " << sizeError.message() << '\n';
    return kExitItemsFailed;
  }
  if (size > kMaxJsonBytes) {
    err << "mirelo: add: '" << *fileName << "' is larger than " << (kMaxJsonBytes >> 20)
        << " MiB\n";
    return kExitItemsFailed;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    err << "mirelo: add: cannot read '" << *fileName << "'\n";
    return kExitItemsFailed;
  }
  nlohmann::json items;
  try {
    items = nlohmann::json::parse(bytes.str());
  } catch (const nlohmann::json::parse_error& error) {
    err << "mirelo: add: '" << *fileName << "' is not valid JSON (at byte " << error.byte
        << "); nothing added\n";
    return kExitItemsFailed;
  } catch (const nlohmann::json::exception&) {
    // Well-formed text can still hold what no item can: a number beyond a double.
    err << "mirelo: add: '" << *fileName << "' holds a number out of range; nothing added\n";
    return kExitItemsFailed;
  }
  if (!items.is_array()) {
    err << "mirelo: add: '" << *fileName << "' must hold a JSON array of items; nothing added\n";
    return kExitItemsFailed;
  }

  const auto store = OpenStore(arguments, StoreUse::kWrite, err);
  if (!store) return kExitItemsFailed;
  const auto mapi = store->Redemption()->CreateMapiUtils();
  store::ItemFolders folders(*store);
  // Grouped, as the import's: each item stays whole, and the store spends its time on
  // the items rather than on a transaction for each.
  const auto groups = store->GroupWrites(std::chrono::milliseconds(250));
  size_t added = 0, failed = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    try {
      store::CreateItemFromInput(*store, *mapi, ReadItemJson(items[i]), folders);
      ++added;
    } catch (const ItemJsonError& error) {
      ++failed;
      err << "mirelo: add: " << ItemName(i, items[i]);
      if (!error.Member().empty()) err << ", member '" << error.Member() << "'";
      err << ": " << error.what() << "; not added\n";
    } catch (const outlook::ComError& error) {
      ++failed;
      err << "mirelo: add: " << ItemName(i, items[i]) << ": "
          << platform::ToUtf8(error.Description()) << "; not added\n";
    }
  }
  try {
    groups->Finish();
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
          {{"json", true, "the JSON file: an array of items (see the README)"}, StoreFlag()},
          false,
          RunAdd};
}

}  // namespace mirelo::cli
