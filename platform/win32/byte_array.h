#pragma once

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_handle.h"
#include "platform/win32/com_variant.h"

namespace platform {

struct SafeArrayTraits {
  using Type = SAFEARRAY*;
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type array) noexcept { SafeArrayDestroy(array); }
};

// An owned SAFEARRAY, destroyed with its elements when the owner goes away.
using SafeArray = UniqueHandle<SafeArrayTraits>;

// A byte-array variant (VT_ARRAY | VT_UI1, one dimension) holding a copy of `bytes`.
// Throws std::bad_alloc when the system has no memory for it.
ComVariant ByteArrayVariant(std::string_view bytes);

// The bytes of a byte-array variant, also when passed by reference; nothing for a
// variant of any other type or shape.
std::optional<std::string> BytesOfVariant(const VARIANT& value);

}  // namespace platform
