#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "store/calendar_store.h"

namespace mirelo::cli {

// "--store PATH": the store a command works on; without it the embedded default
// store in the user's data folder, created with its default folders on first use.
FlagSpec StoreFlag();
std::filesystem::path DefaultStorePath();

// Whether a command may make the store it is given. Only commands that write make a
// "--store" file that is missing; a command that only reads refuses it, so that a
// mistyped path is not listed as an empty calendar. The embedded store is made by
// either on first use.
enum class StoreUse { kRead, kWrite };

// Opens the chosen store; on failure writes the reason to `err` and returns null.
std::shared_ptr<store::CalendarStore> OpenStore(const Arguments& arguments, StoreUse use,
                                                std::ostream& err);

}  // namespace mirelo::cli
