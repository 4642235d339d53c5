#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/calendar_session.h"
#include "store/calendar_store.h"

namespace mirelo::cli {

// "--store PATH": the store a command works on; without it the embedded default
// store in the user's data folder, created with its default folders on first use.
FlagSpec StoreFlag();
// "--outlook": Outlook's own calendar instead, reached over COM (see OutlookSession).
FlagSpec OutlookFlag();
std::filesystem::path DefaultStorePath();

// Whether a command may make the store it is given. Only commands that write make a
// "--store" file that is missing; a command that only reads refuses it, so that a
// mistyped path is not listed as an empty calendar. The embedded store is made by
// either on first use.
enum class StoreUse { kRead, kWrite };

// Opens the chosen store; on failure writes the reason to `err` and returns null.
std::shared_ptr<store::CalendarStore> OpenStore(const Arguments& arguments, StoreUse use,
                                                std::ostream& err);

// The chosen store, or Outlook with "--outlook"; on failure writes the reason to
// `err` and returns null. Both options at once are bad usage.
std::unique_ptr<CalendarSession> OpenSession(const Arguments& arguments, StoreUse use,
                                             std::ostream& err);

}  // namespace mirelo::cli
