/*
 * Builds ComError's what() text from the UTF-8 description followed by the status in hexadecimal,
 * while keeping status and description apart.
 */
#include "engine/core/outlook/com_error.h"

#include <cstdio>

#include "platform/utf.h"

namespace mirelo::outlook {
namespace {

std::string WhatText(HResult status, const std::u16string& description) {
  char code[16];
  // The cast prints a negative failure as its 32-bit pattern, eight upper-case digits.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(status));
  return platform::ToUtf8(description) + " (" + code + ")";
}

}  // namespace

ComError::ComError(HResult status, std::u16string description)
    : std::runtime_error(WhatText(status, description)),
      status_(status),
      description_(std::move(description)) {}

}  // namespace mirelo::outlook
