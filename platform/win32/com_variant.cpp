#include "platform/win32/com_variant.h"

#include <new>
#include <system_error>

#include "platform/win32/bstr.h"

namespace platform {

ComVariant::ComVariant(std::u16string_view text) {
  VariantInit(&value_);
  value_.bstrVal = Bstr::FromText(text).Release();
  value_.vt = VT_BSTR;
}

ComVariant::ComVariant(int32_t number) noexcept {
  VariantInit(&value_);
  value_.vt = VT_I4;
  value_.lVal = number;
}

ComVariant::ComVariant(const ComVariant& other) {
  VariantInit(&value_);
  // VariantCopy wants its target initialised; it copies the BSTR and adds a
  // reference to an interface. It leaves its source alone: the const is missing
  // only from MinGW's declaration.
  const HRESULT result = VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
  if (FAILED(result)) {
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    throw std::system_error(static_cast<int>(result), std::system_category(), "VariantCopy");
  }
}

ComVariant& ComVariant::operator=(const ComVariant& other) {
  // Copied aside first: a failed copy leaves this one as it was.
  if (this != &other) *this = ComVariant(other);
  return *this;
}

ComVariant::ComVariant(ComVariant&& other) noexcept : value_(other.value_) {
  VariantInit(&other.value_);
}

ComVariant& ComVariant::operator=(ComVariant&& other) noexcept {
  if (this != &other) {
    VariantClear(&value_);
    value_ = other.value_;
    VariantInit(&other.value_);
  }
  return *this;
}

VARIANT* ComVariant::Put() noexcept {
  VariantClear(&value_);
  return &value_;
}

ComVariant ComVariant::Attach(const VARIANT& value) noexcept {
  ComVariant owner;
  owner.value_ = value;
  return owner;
}

VARIANT ComVariant::Detach() noexcept {
  const VARIANT value = value_;
  VariantInit(&value_);
  return value;
}

}  // namespace platform
