#pragma once

#include <windows.h>
#include <unknwn.h>

#include <functional>

#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_server {

// The class object of "Outlook.Application": every CreateInstance is a new
// application object from `make`, all of them over the one store the server holds.
// Its own life decides nothing: the server's life is ServerLifetime's business.
class ApplicationFactory
    : public platform::ComObjectCountedBy<platform::CountedByNobody, IClassFactory> {
 public:
  using MakeApplication = std::function<platform::ComPtr<IUnknown>()>;
  explicit ApplicationFactory(MakeApplication make) : make_(std::move(make)) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  MakeApplication make_;
};

}  // namespace mirelo::outlook_server
