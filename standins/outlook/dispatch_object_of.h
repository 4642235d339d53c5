#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <utility>

#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::standins {

// The COM side every object of our stand-ins shares: IDispatch answered from the
// type library's description of `Interface`, so that the dispatch ids and argument
// conversions are the IDL's and nowhere else, and rich errors (ISupportErrorInfo). A
// derived class implements the interface's own methods and nothing of COM; `Others`
// are further interfaces it implements itself (IConnectionPointContainer).
//
// `Module` is the component the object belongs to: it counts the objects alive
// (ObjectCreated, ObjectDestroyed), hears of each name looked up (NameLookedUp) and
// knows its type library (TypeInfoOf).
template <typename Interface, typename Module, typename... Others>
class DispatchObjectOf
    : public platform::ComObjectCountedBy<Module, Interface, ISupportErrorInfo, Others...> {
 public:
  // A new object with the one reference its creator holds.
  template <typename Derived, typename... Args>
  static platform::ComPtr<Interface> Create(Args&&... args) {
    auto object = std::make_unique<Derived>(std::forward<Args>(args)...);
    return platform::ComPtr<Interface>::Attach(object.release());
  }

  DispatchObjectOf() : typeInfo_(Module::TypeInfoOf(__uuidof(Interface))) {}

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
    Module::NameLookedUp();
    return DispGetIDsOfNames(typeInfo_.Get(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    // A failing method has set the thread's error object; the type library's Invoke
    // turns it into DISP_E_EXCEPTION with the EXCEPINFO filled from it.
    return DispInvoke(static_cast<Interface*>(this), typeInfo_.Get(), id, flags, parameters, result,
                      exception, argumentError);
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, __uuidof(Interface)) ? S_OK : S_FALSE;
  }

 private:
  platform::ComPtr<ITypeInfo> typeInfo_;
};

}  // namespace mirelo::standins
