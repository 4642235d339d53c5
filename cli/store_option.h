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

// Opens the chosen store; on failure writes the reason to `err` and returns null.
std::shared_ptr<store::CalendarStore> OpenStore(const Arguments& arguments, std::ostream& err);

}  // namespace mirelo::cli
