#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"

namespace mirelo::outlook_standin {

// Runs `body` inside a COM method: an exception never crosses the interface. A
// ComError keeps its status and its text reaches the caller's EXCEPINFO through the
// thread's error object; anything else is E_FAIL or E_OUTOFMEMORY.
HRESULT Guard(void (*body)(void*), void* context) noexcept;

template <typename Body>
HRESULT Guard(Body&& body) noexcept {
  return Guard([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

// Sets the thread's error object for a failure we report ourselves.
HRESULT Fail(HRESULT status, const std::u16string& description) noexcept;

// The conversions of an out parameter: text to a BSTR the caller frees, our
// objects to a reference the caller releases.
inline BSTR ToCom(const std::u16string& text) { return platform::Bstr::FromText(text).Release(); }
inline long ToCom(int32_t value) { return value; }
inline VARIANT_BOOL ToCom(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
inline DATE ToCom(double value) { return value; }
template <typename T>
T* ToCom(platform::ComPtr<T> object) {
  return object.Detach();
}

// A property get or a method with a result: fills `out` only when `read` succeeds.
template <typename Out, typename Read>
HRESULT Return(Out* out, Read&& read) noexcept {
  if (!out) return E_POINTER;
  // Cleared first: on failure the caller (and a marshaller) finds nothing to free.
  *out = Out{};
  return Guard([&] { *out = ToCom(read()); });
}

inline bool FromCom(VARIANT_BOOL value) { return value != VARIANT_FALSE; }

// A 1-based index as callers pass it: any number a variant converts to.
int32_t IndexOf(const VARIANT& index);
// True for an optional argument the caller left out.
bool IsMissing(const VARIANT& argument);

}  // namespace mirelo::outlook_standin
