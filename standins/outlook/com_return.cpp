#include "standins/outlook/com_return.h"

#include <new>

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"
#include "platform/win32/com_variant.h"

namespace mirelo::outlook_standin {

// If an allocation fails, the error object is still set, only without a description, or without a
// source when the second conversion is the one that failed.
HRESULT Fail(HRESULT status, const std::u16string& description) noexcept {
  // A failure must read as one to the caller, whatever the thrower said.
  if (SUCCEEDED(status)) status = E_FAIL;
  platform::ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    try {
      const auto text = platform::Bstr::FromText(description);
      create->SetDescription(text.Get());
      const auto source = platform::Bstr::FromText(u"Outlook");
      create->SetSource(source.Get());
    } catch (const std::bad_alloc&) {
      // The status alone still tells the caller what failed.
    }
    platform::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create.QueryInterface(IID_IErrorInfo, info))) SetErrorInfo(0, info.Get());
  }
  return status;
}

HRESULT Guard(void (*body)(void*), void* context) noexcept {
  try {
    body(context);
    return S_OK;
  } catch (const outlook::ComError& error) {
    return Fail(error.Status(), error.Description());
  } catch (const std::bad_alloc&) {
    // bad_alloc has to be caught before std::exception, its base, or it would become E_FAIL; it
    // sets no error object.
    return E_OUTOFMEMORY;
  } catch (const std::exception& error) {
    return Fail(E_FAIL, platform::FromUtf8(error.what()));
  } catch (...) {
    return Fail(E_FAIL, u"Unexpected failure");
  }
}

int32_t IndexOf(const VARIANT& index) {
  platform::ComVariant number;
  // Takes any type that VARIANT coercion allows, so a VT_BSTR of "3" gives 3. A failure keeps the
  // conversion's own status, such as DISP_E_TYPEMISMATCH, and the value is not range-checked here.
  const HRESULT result = VariantChangeType(number.Put(), const_cast<VARIANT*>(&index), 0, VT_I4);
  if (FAILED(result)) throw outlook::ComError(result, u"The index is not a number");
  return number.Get().lVal;
}

// A VT_ERROR holding DISP_E_PARAMNOTFOUND is how automation passes an omitted optional argument.
bool IsMissing(const VARIANT& argument) {
  return argument.vt == VT_EMPTY ||
         (argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND);
}

}  // namespace mirelo::outlook_standin
