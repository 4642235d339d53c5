/*
 * Native versions of the shell calls write to stderr instead of showing a window, and opening the
 * help page always reports success.
 */
#include <cstdio>

#include "standins/libtavrin/shell.h"

namespace libtavrin {

void ShowAboutBox(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

bool OpenHelpPage(const std::filesystem::path& page) {
  std::fprintf(stderr, "Help: file://%s\n", page.c_str());
  return true;
}

}  // namespace libtavrin
