#pragma once

#include <cstdint>
#include <string>

namespace mirelo {

// KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY.
inline constexpr uint32_t kSettingsKeyAccess = 0x2001F;

// The add-in's settings key below HKEY_CURRENT_USER: "Software\<maker>\<product>".
std::u16string SettingsKeyPath();

}  // namespace mirelo
