/*
 * Hands out application objects from the stored function and reports each success, and each end,
 * to ServerLifetime.
 */
#include "standins/outlook/server/application_factory.h"

#include "standins/outlook/com_return.h"
#include "standins/outlook/server/server_lifetime.h"

namespace mirelo::outlook_server {

HRESULT STDMETHODCALLTYPE ApplicationFactory::CreateInstance(IUnknown* outer, REFIID iid,
                                                             void** object) {
  // The out pointer is cleared first, so every failure path, refused aggregation included, leaves
  // it null.
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  const HRESULT result = outlook_standin::Guard([&] {
    const HRESULT answer = make_()->QueryInterface(iid, object);
    if (FAILED(answer))
      throw outlook::ComError(answer, u"Outlook's application lacks the interface");
  });
  // The new object holds the server now; when none was made nothing else will end it.
  if (SUCCEEDED(result)) ServerLifetime::Served();
  // Called after a success too; ServerLifetime decides whether the server is idle.
  ServerLifetime::EndIfIdle();
  return result;
}

// Locks go straight to ServerLifetime; the factory keeps no count of its own.
HRESULT STDMETHODCALLTYPE ApplicationFactory::LockServer(BOOL lock) {
  if (lock) {
    ServerLifetime::Lock();
  } else {
    ServerLifetime::Unlock();
  }
  return S_OK;
}

}  // namespace mirelo::outlook_server
