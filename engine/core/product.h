#pragma once

// The maker's and product's names as the add-in's string table carries them; the
// settings key is built from these two.
namespace mirelo {
inline constexpr const char16_t* kMakerName = u"Tavrin";
inline constexpr const char16_t* kProductName = u"Mirelo Desk";
}  // namespace mirelo
