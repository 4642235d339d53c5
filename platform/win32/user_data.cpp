/*
 * Picks the folder for per-user data: a fixed subfolder of the roaming application-data folder, or
 * of the temporary folder when that folder cannot be found.
 */
#include <windows.h>
#include <shlobj.h>

#include "platform/user_data.h"

namespace platform {

std::filesystem::path UserDataDirectory() {
  wchar_t folder[MAX_PATH] = {};  // SHGetFolderPath's contract fixes this size.
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, folder)))
    return std::filesystem::path(folder) / L"Tavrin" / L"Mirelo";
  return std::filesystem::temp_directory_path() / L"Mirelo";
}

}  // namespace platform
