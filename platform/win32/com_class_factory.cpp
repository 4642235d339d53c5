#include "platform/win32/com_class_factory.h"

#include <atomic>
#include <memory>

#include "platform/win32/com_module.h"

namespace platform {
namespace {

class ClassFactory : public IClassFactory {
 public:
  explicit ClassFactory(CreateComObject create) : create_(create) { ComModule::ObjectCreated(); }
  virtual ~ClassFactory() { ComModule::ObjectDestroyed(); }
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
    return create_(iid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    ComModule::Lock(lock != FALSE);
    return S_OK;
  }

 private:
  std::atomic<long> references_{1};
  CreateComObject create_;
};

}  // namespace

ComPtr<IClassFactory> MakeClassFactory(CreateComObject create) {
  auto factory = std::make_unique<ClassFactory>(create);
  return ComPtr<IClassFactory>::Attach(factory.release());
}

}  // namespace platform
