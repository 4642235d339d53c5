/*
 * Wraps a creation function in an IClassFactory. CreateInstance checks its arguments and forwards
 * to the function, and LockServer adjusts ComModule's lock count.
 */
#include "platform/win32/com_class_factory.h"

#include "platform/win32/com_module.h"
#include "platform/win32/com_object.h"

namespace platform {
namespace {

class ClassFactory : public ComObject<IClassFactory> {
 public:
  explicit ClassFactory(CreateComObject create) : create_(create) {}

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    // The out parameter is cleared before the aggregation check, so every failure leaves it null.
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
  CreateComObject create_;
};

}  // namespace

ComPtr<IClassFactory> MakeClassFactory(CreateComObject create) {
  return ClassFactory::Make<ClassFactory>(create);
}

}  // namespace platform
