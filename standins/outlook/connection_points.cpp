/*
 * Implements the connection point that FindConnectionPoint hands out. Advise and Unadvise go
 * straight to the shared EventSinks, so a sink advised through one point can be removed through
 * another. The point holds a reference that keeps its container alive.
 */
#include "standins/outlook/connection_points.h"

#include <olectl.h>

#include "platform/win32/com_object.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ConnectionPoint : public platform::ComObjectCountedBy<OutlookModule, IConnectionPoint> {
 public:
  ConnectionPoint(std::shared_ptr<EventSinks> sinks,
                  platform::ComPtr<IConnectionPointContainer> container)
      : sinks_(std::move(sinks)), container_(std::move(container)) {}

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = sinks_->Events();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** container) override {
    // Copying container_ adds the reference that the caller must release; the point keeps its own.
    if (!container) return E_POINTER;
    *container = platform::ComPtr<IConnectionPointContainer>(container_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    // The cookie is zeroed first, so a failed Advise leaves 0 while issued cookies start at 1. A
    // ComError status such as CONNECT_E_CANNOTCONNECT reaches the caller through Guard.
    return Guard([&] { *cookie = sinks_->Advise(sink); });
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    // An unknown or already removed cookie fails with CONNECT_E_NOCONNECTION.
    return Guard([&] { sinks_->Unadvise(cookie); });
  }
  // Outlook's clients keep their own cookies; none of them enumerates.
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
  }

 private:
  std::shared_ptr<EventSinks> sinks_;
  platform::ComPtr<IConnectionPointContainer> container_;
};

}  // namespace

platform::ComPtr<IConnectionPoint> MakeConnectionPoint(
    std::shared_ptr<EventSinks> sinks, platform::ComPtr<IConnectionPointContainer> container) {
  return ConnectionPoint::Make<ConnectionPoint>(std::move(sinks), std::move(container));
}

}  // namespace mirelo::outlook_standin
