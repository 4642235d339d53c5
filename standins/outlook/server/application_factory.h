#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <functional>

#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_server {

// The class object of "Outlook.Application": every CreateInstance is a new
// application object from `make`, all of them over the one store the server holds.
// It lives on main's stack for as long as it is registered, so its count decides
// nothing; the server's life is ServerLifetime's business.
class ApplicationFactory : public IClassFactory {
 public:
  using Make = std::function<platform::ComPtr<IUnknown>()>;
  explicit ApplicationFactory(Make make) : make_(std::move(make)) {}
  ApplicationFactory(const ApplicationFactory&) = delete;
  ApplicationFactory& operator=(const ApplicationFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  Make make_;
  std::atomic<long> references_{1};
};

}  // namespace mirelo::outlook_server
