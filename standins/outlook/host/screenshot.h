#pragma once

#include <windows.h>

#include <filesystem>

namespace mirelo::outlook_host {

// Writes what the screen shows of `window` (its frame included) to `file` as a
// 24-bit BMP. Throws std::runtime_error when the picture cannot be taken or
// written.
void SaveScreenshot(HWND window, const std::filesystem::path& file);

}  // namespace mirelo::outlook_host
