#pragma once

#include <filesystem>

namespace mirelo::store {

// The embedded default store, "calendar.mirelo" in the user's data folder: the one
// the command-line tool and the Outlook stand-in open when given no other.
std::filesystem::path DefaultStorePath();

}  // namespace mirelo::store
