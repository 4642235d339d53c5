#include "addin/running_outlook.h"

#include <windows.h>
#include <objbase.h>

#include "addin/late_bound_outlook.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

std::shared_ptr<outlook::Application> ConnectToOutlook() {
  CLSID clsid;
  HRESULT result = CLSIDFromProgID(L"Outlook.Application", &clsid);
  if (FAILED(result)) {
    throw outlook::ComError(result, u"Outlook.Application is not registered on this machine");
  }
  // Outlook runs in a process of its own; an in-process class under that name
  // would not be Outlook.
  platform::ComPtr<IUnknown> application;
  result =
      CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, application.PutVoid());
  if (FAILED(result)) throw outlook::ComError(result, u"Outlook cannot be started");
  return LateBoundApplication(std::move(application));
}

}  // namespace mirelo::addin
