#pragma once

#include <windows.h>

namespace mirelo::addin {

// The interface ids Outlook has kept since version 9, the ones early-bound callers
// ask for. The late-bound seam asks for the application's alone, to tell Outlook
// from other automation objects; everything else it reaches by member name.
inline constexpr IID kIidApplication = {
    0x00063001, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kIidItems = {
    0x00063041, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kIidAppointmentItem = {
    0x00063033, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace mirelo::addin
