#pragma once

#include <string>
#include <string_view>

namespace mirelo {

// Upper case for comparing names without regard to case (Latin, Greek, Cyrillic).
std::u16string UpperCase(std::u16string_view text);

}  // namespace mirelo
