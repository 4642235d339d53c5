#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "platform/unique_handle.h"

namespace platform {

struct BstrTraits {
  using Type = BSTR;
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type text) noexcept { SysFreeString(text); }
};

// An owned BSTR. A null BSTR is COM's empty string, so an empty owner reads as "".
class Bstr : public UniqueHandle<BstrTraits> {
 public:
  using UniqueHandle::UniqueHandle;

  // A copy of `text`, embedded zeros included. Throws std::bad_alloc when the
  // system has no memory for it.
  static Bstr FromText(std::u16string_view text);

  std::u16string Text() const { return TextOf(Get()); }

  // The text of a BSTR the caller only borrows (an [in] parameter).
  static std::u16string TextOf(BSTR text);
};

}  // namespace platform
