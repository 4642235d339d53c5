/*
 * Chooses the per-user data folder: an absolute XDG_DATA_HOME, else HOME's .local/share, else the
 * temporary directory, each with the same subfolder appended.
 */
#include "platform/user_data.h"

#include "platform/environment.h"

namespace platform {

std::filesystem::path UserDataDirectory() {
  // XDG: a relative XDG_DATA_HOME is invalid and ignored.
  if (const auto data = EnvironmentValue("XDG_DATA_HOME");
      data && !data->empty() && data->front() == '/')
    return std::filesystem::path(*data) / "mirelo";
  if (const auto home = EnvironmentValue("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "mirelo";
  return std::filesystem::temp_directory_path() / "mirelo";
}

}  // namespace platform
