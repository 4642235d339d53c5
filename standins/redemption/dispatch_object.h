#pragma once

#include <windows.h>
#include <oaidl.h>

#include <atomic>
#include <memory>
#include <utility>

#include "platform/win32/com_ptr.h"
#include "standins/redemption/module.h"
#include "standins/redemption/type_library.h"

namespace mirelo::redemption_standin {

// The COM side of the DLL's objects: reference counting that keeps the DLL loaded,
// and IDispatch answered from the type library's description of `Interface`, so
// that dispatch ids and argument conversions are the IDL's. A derived class
// implements the interface's own methods and nothing of COM.
template <typename Interface>
class DispatchObject : public Interface, public ISupportErrorInfo {
 public:
  // A new object with the one reference its creator holds.
  template <typename Derived>
  static platform::ComPtr<Interface> Create() {
    auto object = std::make_unique<Derived>();
    return platform::ComPtr<Interface>::Attach(object.release());
  }

  DispatchObject() : typeInfo_(TypeInfoOf(__uuidof(Interface))) { Module::ObjectCreated(); }
  virtual ~DispatchObject() { Module::ObjectDestroyed(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, __uuidof(Interface))) {
      *object = static_cast<Interface*>(this);
    } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *info = platform::ComPtr<ITypeInfo>(typeInfo_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    return DispGetIDsOfNames(typeInfo_.Get(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    // A failing method has set the thread's error object, which DispInvoke turns
    // into DISP_E_EXCEPTION with the EXCEPINFO filled from it.
    return DispInvoke(static_cast<Interface*>(this), typeInfo_.Get(), id, flags, parameters, result,
                      exception, argumentError);
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, __uuidof(Interface)) ? S_OK : S_FALSE;
  }

 private:
  std::atomic<long> references_{1};
  platform::ComPtr<ITypeInfo> typeInfo_;
};

}  // namespace mirelo::redemption_standin
