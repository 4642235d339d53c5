#include "platform/win32/bstr.h"

#include <new>

namespace platform {

static_assert(sizeof(OLECHAR) == sizeof(char16_t));

Bstr Bstr::FromText(std::u16string_view text) {
  // SysAllocStringLen keeps the length in front, so the text may hold zeros.
  const BSTR copy = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                      static_cast<UINT>(text.size()));
  if (!copy) throw std::bad_alloc();
  return Bstr(copy);
}

std::u16string Bstr::TextOf(BSTR text) {
  if (!text) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

}  // namespace platform
