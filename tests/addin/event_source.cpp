/*
 * WithEvents wraps an automation object so that it, and every object later returned through its
 * Invoke, also offers connection points that record into one shared AdviseLog. IDispatch calls go
 * straight to the inner object, and any object a call returns is wrapped in turn with the same
 * log. Each FindConnectionPoint makes a new Point that the container keeps. A Point's Advise
 * stores the sink under a fresh cookie in the log, and Unadvise removes it. AdviseLog::SinkFor
 * lets a test find that sink again so it can fire events by hand. A null log hides
 * IConnectionPointContainer on the object and on everything reached from it.
 */
#include "tests/addin/event_source.h"

#include <utility>

#include "platform/win32/com_object.h"

namespace mirelo::test {
namespace {

// The test's objects are no module's: they count only their references.
template <typename... Interfaces>
using Counted = platform::ComObjectCountedBy<platform::CountedByNobody, Interfaces...>;

class Point : public Counted<IConnectionPoint> {
 public:
  Point(const IID& events, IConnectionPointContainer* container, std::shared_ptr<AdviseLog> log)
      : events_(events), container_(container), log_(std::move(log)) {}

  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = events_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** out) override {
    if (!out) return E_POINTER;
    // An out-parameter carries its own reference, so the caller releases it. The container stays
    // alive no matter what the caller does.
    container_->AddRef();
    *out = container_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
    if (!sink || !cookie) return E_POINTER;
    // As Outlook does: the sink must answer the event interface itself.
    platform::ComPtr<IUnknown> events;
    // The sink is asked for the event interface itself, not IDispatch. A sink that refuses it is
    // rejected before anything is counted or logged.
    if (FAILED(sink->QueryInterface(events_, events.PutVoid()))) return CONNECT_E_CANNOTCONNECT;
    ++log_->advises;
    *cookie = log_->nextCookie++;
    // The stored pointer holds the reference QueryInterface gave, so the sink stays alive until
    // Unadvise erases it.
    log_->connected[*cookie] = {events_, events};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    // Every call is counted, even one with an unknown cookie. Any cookie in the log is accepted,
    // whichever point issued it.
    ++log_->unadvises;
    return log_->connected.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  IID events_;
  IConnectionPointContainer* container_;  // keeps this point alive, not the reverse
  std::shared_ptr<AdviseLog> log_;
};

class WithEventsObject : public Counted<IDispatch, IConnectionPointContainer> {
 public:
  WithEventsObject(platform::ComPtr<IDispatch> inner, std::shared_ptr<AdviseLog> log)
      : inner_(std::move(inner)), log_(std::move(log)) {}

  // Without a log it plays an Outlook that sends no events: no connection points.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!log_ && IsEqualIID(iid, IID_IConnectionPointContainer)) {
      if (object) *object = nullptr;
      return E_NOINTERFACE;
    }
    return Counted<IDispatch, IConnectionPointContainer>::QueryInterface(iid, object);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return inner_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    const HRESULT status =
        inner_->Invoke(id, iid, locale, flags, arguments, result, exception, argumentError);
    // Only a non-null object result is wrapped. Attach takes over the reference the inner object
    // returned, and the caller's VARIANT then owns the wrapper, which owns the inner object. The
    // same log passes on, so a wrapper without events yields objects without events.
    if (SUCCEEDED(status) && result && result->vt == VT_DISPATCH && result->pdispVal) {
      auto wrapped = WithEvents(platform::ComPtr<IDispatch>::Attach(result->pdispVal), log_);
      result->pdispVal = wrapped.Detach();
    }
    return status;
  }

  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID events, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    // Each call makes a new point, even for an interface asked for before, and any interface is
    // accepted.
    auto point = std::make_unique<Point>(events, this, log_);
    *out = point.release();
    // The container keeps its points: each refers back to it without a reference.
    points_.push_back(platform::ComPtr<IConnectionPoint>::Share(*out));
    return S_OK;
  }

 private:
  platform::ComPtr<IDispatch> inner_;
  std::shared_ptr<AdviseLog> log_;
  std::vector<platform::ComPtr<IConnectionPoint>> points_;

  // Every interface of the wrapped object is answered by the wrapper's own IDispatch.
  void* OtherInterface(REFIID iid) noexcept override {
    platform::ComPtr<IUnknown> own;
    // The inner object's reference lands in `own` and is released on return. Only whether the
    // query succeeded matters.
    if (FAILED(inner_->QueryInterface(iid, own.PutVoid()))) return nullptr;
    return static_cast<IDispatch*>(this);
  }
};

}  // namespace

platform::ComPtr<IDispatch> AdviseLog::SinkFor(const IID& events) const {
  // The map is ordered by cookie, so when several sinks share an interface, the earliest still
  // connected is the one returned.
  for (const auto& [cookie, entry] : connected) {
    if (!IsEqualIID(entry.first, events)) continue;
    platform::ComPtr<IDispatch> sink;
    entry.second.QueryInterface(IID_IDispatch, sink);
    return sink;
  }
  return nullptr;
}

platform::ComPtr<IDispatch> WithEvents(platform::ComPtr<IDispatch> inner,
                                       std::shared_ptr<AdviseLog> log) {
  auto object = std::make_unique<WithEventsObject>(std::move(inner), std::move(log));
  // release() gives the new object to Attach, which takes over its reference instead of adding
  // one.
  return platform::ComPtr<IDispatch>::Attach(object.release());
}

}  // namespace mirelo::test
