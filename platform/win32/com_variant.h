#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string_view>

namespace platform {

// An owned VARIANT: initialised on creation, cleared (its BSTR freed, its interface
// released) on destruction. A copy is VariantCopy's deep copy; a move hands the
// contents on and leaves VT_EMPTY behind.
class ComVariant {
 public:
  ComVariant() noexcept { VariantInit(&value_); }
  // VT_BSTR with a copy of `text`; throws std::bad_alloc without memory for it.
  explicit ComVariant(std::u16string_view text);
  // VT_I4.
  explicit ComVariant(int32_t number) noexcept;
  ~ComVariant() { VariantClear(&value_); }

  // Throws std::system_error (the HRESULT in std::system_category()) when
  // VariantCopy fails.
  ComVariant(const ComVariant& other);
  ComVariant& operator=(const ComVariant& other);
  ComVariant(ComVariant&& other) noexcept;
  ComVariant& operator=(ComVariant&& other) noexcept;

  const VARIANT& Get() const noexcept { return value_; }
  VARTYPE Type() const noexcept { return value_.vt; }

  // For an out parameter (VARIANT*, IDispatch::Invoke's result): clears what is
  // held first, so that filling the variant again never leaks the earlier contents.
  VARIANT* Put() noexcept;

  // Takes over `value`, which the caller no longer clears.
  static ComVariant Attach(const VARIANT& value) noexcept;
  // Hands the contents to the caller, who clears them from now on.
  [[nodiscard]] VARIANT Detach() noexcept;

 private:
  VARIANT value_;
};

}  // namespace platform
