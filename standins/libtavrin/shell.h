#pragma once

#include <filesystem>
#include <string>

namespace libtavrin {

// A message box on Windows; natively a line on stderr.
void ShowAboutBox(const std::string& title, const std::string& text);

// Opens the page with the system's viewer; natively names it on stderr. False when
// the viewer could not be started.
bool OpenHelpPage(const std::filesystem::path& page);

}  // namespace libtavrin
