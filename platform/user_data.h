#pragma once

#include <filesystem>

namespace platform {

// The folder where the tool keeps the user's own data (the embedded default
// store): %APPDATA%\Tavrin\Mirelo on Windows; $XDG_DATA_HOME/mirelo, else
// ~/.local/share/mirelo, natively. Not created here.
std::filesystem::path UserDataDirectory();

}  // namespace platform
