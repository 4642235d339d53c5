#include "standins/outlook/connection_points.h"

#include <olectl.h>

#include <atomic>

#include "standins/outlook/com_return.h"
#include "standins/outlook/module_state.h"

namespace mirelo::outlook_standin {
namespace {

class ConnectionPoint : public IConnectionPoint {
 public:
  ConnectionPoint(std::shared_ptr<EventSinks> sinks,
                  platform::ComPtr<IConnectionPointContainer> container)
      : sinks_(std::move(sinks)), container_(std::move(container)) {
    ModuleState::ObjectCreated();
  }
  virtual ~ConnectionPoint() { ModuleState::ObjectDestroyed(); }
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
      *object = static_cast<IConnectionPoint*>(this);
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

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = sinks_->Events();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** container) override {
    if (!container) return E_POINTER;
    *container = platform::ComPtr<IConnectionPointContainer>(container_).Detach();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    return Guard([&] { *cookie = sinks_->Advise(sink); });
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    return Guard([&] { sinks_->Unadvise(cookie); });
  }
  // Outlook's clients keep their own cookies; none of them enumerates.
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
  }

 private:
  std::atomic<long> references_{1};
  std::shared_ptr<EventSinks> sinks_;
  platform::ComPtr<IConnectionPointContainer> container_;
};

}  // namespace

platform::ComPtr<IConnectionPoint> MakeConnectionPoint(
    std::shared_ptr<EventSinks> sinks, platform::ComPtr<IConnectionPointContainer> container) {
  auto point = std::make_unique<ConnectionPoint>(std::move(sinks), std::move(container));
  return platform::ComPtr<IConnectionPoint>::Attach(point.release());
}

}  // namespace mirelo::outlook_standin
