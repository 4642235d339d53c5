/*
 * The class object for the DLL's classes. Each factory counts as a live object of Module while it
 * exists, makes objects through the function it was given, and hands out the requested interface
 * of the new object. LockServer goes to Module's lock count.
 */
#include "standins/redemption/class_factory.h"

#include <atomic>
#include <memory>

#include "standins/outlook/com_return.h"
#include "standins/redemption/module.h"

namespace mirelo::redemption_standin {
namespace {

class ClassFactory : public IClassFactory {
 public:
  explicit ClassFactory(MakeObject make) : make_(make) { Module::ObjectCreated(); }
  virtual ~ClassFactory() { Module::ObjectDestroyed(); }
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    platform::ComPtr<IUnknown> made;
    // Guard runs make_ and yields its outcome as an HRESULT; on failure no object is queried.
    const HRESULT result = outlook_standin::Guard([&] { made = make_(); });
    if (FAILED(result)) return result;
    // made drops its own reference on return, leaving the caller's reference as the only one; a
    // refused iid thus destroys the new object.
    return made->QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    Module::Lock(lock != FALSE);
    return S_OK;
  }

 private:
  // Starts at one: MakeClassFactory attaches this first reference instead of adding another.
  std::atomic<long> references_{1};
  MakeObject make_;
};

}  // namespace

platform::ComPtr<IClassFactory> MakeClassFactory(MakeObject make) {
  auto factory = std::make_unique<ClassFactory>(make);
  return platform::ComPtr<IClassFactory>::Attach(factory.release());
}

}  // namespace mirelo::redemption_standin
