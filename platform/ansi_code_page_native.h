#pragma once

#include <cstdint>

// The native build has no system ANSI code page; it behaves as a UTF-8 system. Tests
// that need the behaviour of another system set its code page here. Not available on
// Windows, where GetACP() decides.
namespace platform::ansi_code_page {

void Set(uint32_t codePage);

}  // namespace platform::ansi_code_page
