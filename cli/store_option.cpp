/*
 * Turns the "--store" and "--outlook" options into an open store or session. Failures to open are
 * written to `err` and give null, while bad usage throws UsageError for the caller to report.
 */
#include "cli/store_option.h"

#include "cli/outlook_session.h"
#include "cli/store_session.h"
#include "engine/core/outlook/com_error.h"
#include "platform/path_text.h"
#include "platform/utf.h"
#include "store/default_store.h"
#include "store/store_error.h"

namespace mirelo::cli {

FlagSpec StoreFlag() {
  return {"store", true, "the calendar store file (default: the embedded store)"};
}

FlagSpec OutlookFlag() {
  return {"outlook", false, "work on Outlook's calendar instead of a store (Windows)"};
}

std::filesystem::path DefaultStorePath() { return store::DefaultStorePath(); }

std::shared_ptr<store::CalendarStore> OpenStore(const Arguments& arguments, StoreUse use,
                                                std::ostream& err) {
  std::filesystem::path file;
  if (const auto value = arguments.Value("store")) {
    // "--store" given with an empty value is bad usage, not a missing file.
    if (value->empty()) throw UsageError("option '--store' needs a file name");
    file = platform::PathFromArgument(*value);
    std::error_code error;
    // Only a read refuses a store that does not exist; other status results, such as a permission
    // error, fall through to Open, which reports them.
    if (use == StoreUse::kRead &&
        std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) {
      err << "mirelo: there is no calendar store '" << *value << "'\n";
      return nullptr;
    }
  } else {
    file = DefaultStorePath();
    std::error_code error;
    // The default store's folder is made on every run; a folder that already exists is not an
    // error.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
      err << "mirelo: cannot create the folder of the default store '"
          << platform::PathToUtf8(file.parent_path()) << "': " << error.message() << '\n';
      return nullptr;
    }
  }
  try {
    return store::CalendarStore::Open(file);
  } catch (const store::StoreError& error) {
    err << "mirelo: " << error.what() << '\n';
    return nullptr;
  }
}

std::unique_ptr<CalendarSession> OpenSession(const Arguments& arguments, StoreUse use,
                                             std::ostream& err) {
  if (!arguments.Has("outlook")) {
    auto store = OpenStore(arguments, use, err);
    return store ? StoreSession(std::move(store)) : nullptr;
  }
  // The conflict is checked only on the Outlook path; without "--outlook" the "--store" option is
  // simply used.
  if (arguments.Has("store")) throw UsageError("give either '--store' or '--outlook'");
  try {
    return OutlookSession();
  } catch (const outlook::ComError& error) {
    err << "mirelo: cannot reach Outlook: " << error.what() << '\n';
    return nullptr;
  }
}

}  // namespace mirelo::cli
