#pragma once

#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

#include <atomic>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/win32/com_module.h"
#include "platform/win32/com_ptr.h"

namespace platform {

// Who counts a component's live objects, so that its DLL or server knows when it is
// idle. The default is the DLL's own ComModule.
struct CountedByComModule {
  static void ObjectCreated() noexcept { ComModule::ObjectCreated(); }
  static void ObjectDestroyed() noexcept { ComModule::ObjectDestroyed(); }
};

// For an object whose life says nothing of its module's: a class object that a
// server registers and revokes itself, an object a test keeps on its stack.
struct CountedByNobody {
  static void ObjectCreated() noexcept {}
  static void ObjectDestroyed() noexcept {}
};

// IUnknown once for every COM class of ours. A class derives from it with the
// interfaces it implements and writes only their own methods: QueryInterface answers
// IUnknown and IDispatch with the first interface that is one, and each interface by
// its own IID; the reference count is atomic, and the last Release deletes the object.
// An object created on the heap holds its module loaded while it lives.
//
// An interface that the class answers only at run time (an event interface its
// creator names, another name of the same interface) comes from OtherInterface.
template <typename Counter, typename... Interfaces>
class ComObjectCountedBy : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "a COM object implements an interface");
  static_assert((std::is_base_of_v<IUnknown, Interfaces> && ...), "COM interfaces only");

 public:
  // A new object with the one reference its creator holds.
  template <typename Derived, typename... Args>
  static ComPtr<Derived> Make(Args&&... args) {
    auto object = std::make_unique<Derived>(std::forward<Args>(args)...);
    return ComPtr<Derived>::Attach(object.release());
  }

  ComObjectCountedBy() noexcept { Counter::ObjectCreated(); }
  virtual ~ComObjectCountedBy() { Counter::ObjectDestroyed(); }
  ComObjectCountedBy(const ComObjectCountedBy&) = delete;
  ComObjectCountedBy& operator=(const ComObjectCountedBy&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = Find(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // The interface for an IID that none of Interfaces names, or null.
  virtual void* OtherInterface(REFIID iid) noexcept {
    (void)iid;
    return nullptr;
  }

  // What the object says of itself through IUnknown, for a derived class that hands
  // out its own identity.
  IUnknown* Identity() noexcept { return static_cast<First*>(this); }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  void* Find(REFIID iid) noexcept {
    if (IsEqualIID(iid, IID_IUnknown)) return Identity();
    void* found = nullptr;
    // The first interface wins, so that an object with two dispatch interfaces
    // answers IDispatch with the one its callers invoke by name.
    ((found = found ? found : Own<Interfaces>(iid)), ...);
    if (!found && IsEqualIID(iid, IID_IDispatch)) {
      ((found = found ? found : AsDispatch<Interfaces>()), ...);
    }
    return found ? found : OtherInterface(iid);
  }
  template <typename Interface>
  void* Own(REFIID iid) noexcept {
    return IsEqualIID(iid, __uuidof(Interface)) ? static_cast<Interface*>(this) : nullptr;
  }
  template <typename Interface>
  void* AsDispatch() noexcept {
    if constexpr (std::is_base_of_v<IDispatch, Interface>) {
      return static_cast<IDispatch*>(static_cast<Interface*>(this));
    } else {
      return nullptr;
    }
  }

  std::atomic<ULONG> references_{1};
};

template <typename... Interfaces>
using ComObject = ComObjectCountedBy<CountedByComModule, Interfaces...>;

}  // namespace platform
