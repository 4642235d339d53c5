#include "standins/redemption/com_failure.h"

#include <oleauto.h>

#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::redemption_standin {

void ThrowIfFailed(HRESULT status, const std::u16string& otherwise) {
  if (SUCCEEDED(status)) return;
  platform::ComPtr<IErrorInfo> info;
  std::u16string description;
  // GetErrorInfo hands the error object over and clears it: it is read once.
  if (GetErrorInfo(0, info.Put()) == S_OK && info) {
    platform::Bstr text;
    if (SUCCEEDED(info->GetDescription(text.Put()))) description = text.Text();
  }
  throw outlook::ComError(status, description.empty() ? otherwise : description);
}

}  // namespace mirelo::redemption_standin
