#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/outlook/variant.h"

namespace mirelo::store {

// An item's properties by id, as the one column that holds them. Empty values are
// left out, as they are no property at all. Each value carries its MAPI type and
// its length, so that a reader meets a type it does not know as an empty value
// and reads on.
std::string PackProperties(const std::map<uint16_t, outlook::Variant>& properties);
// Throws ComError (MAPI_E_CORRUPT_DATA) for bytes no writer made.
std::map<uint16_t, outlook::Variant> UnpackProperties(std::string_view packed);

}  // namespace mirelo::store
