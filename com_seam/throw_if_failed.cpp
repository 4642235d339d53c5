/*
 * Turns failed HRESULTs into outlook::ComError exceptions. ThrowIfFailed uses the caller's
 * wording. ThrowIfFailedWithErrorInfo first asks the thread's error object for a description and
 * falls back to the caller's text when it gets none.
 */
#include "com_seam/throw_if_failed.h"

#include <oleauto.h>

#include <string>

#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::com_seam {

void ThrowIfFailed(HRESULT status, std::u16string_view what) {
  if (FAILED(status)) throw outlook::ComError(status, std::u16string(what));
}

void ThrowIfFailedWithErrorInfo(HRESULT status, std::u16string_view otherwise) {
  if (SUCCEEDED(status)) return;
  platform::ComPtr<IErrorInfo> info;
  std::u16string description;
  // GetErrorInfo hands the error object over and clears it: it is read once.
  if (GetErrorInfo(0, info.Put()) == S_OK && info) {
    platform::Bstr text;
    if (SUCCEEDED(info->GetDescription(text.Put()))) description = text.Text();
  }
  // An empty description, from a missing error object or a failed GetDescription, selects
  // `otherwise` as the message.
  throw outlook::ComError(status, description.empty() ? std::u16string(otherwise) : description);
}

}  // namespace mirelo::com_seam
