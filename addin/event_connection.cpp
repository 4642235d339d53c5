/*
 * Advises a sink on a source's connection point and later unadvises it, keeping the point and the
 * cookie between the two calls. connected_ guards both calls: a second Connect throws, and a
 * second Disconnect does nothing.
 */
#include "addin/event_connection.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {

void EventConnection::Connect(IUnknown& source, const IID& events, IUnknown& sink) {
  if (connected_) throw outlook::ComError(E_UNEXPECTED, u"The events are connected already");
  platform::ComPtr<IConnectionPointContainer> container;
  HRESULT result = source.QueryInterface(IID_IConnectionPointContainer, container.PutVoid());
  if (FAILED(result)) throw outlook::ComError(result, u"The object sends no events");
  platform::ComPtr<IConnectionPoint> point;
  result = container->FindConnectionPoint(events, point.Put());
  if (FAILED(result)) throw outlook::ComError(result, u"The object lacks the event interface");
  DWORD cookie = 0;
  result = point->Advise(&sink, &cookie);
  if (FAILED(result)) throw outlook::ComError(result, u"The object refuses the event sink");
  // State is stored only after Advise succeeds, so a throw at any earlier step leaves the
  // connection unconnected and holding no point.
  point_ = std::move(point);
  cookie_ = cookie;
  connected_ = true;
}

void EventConnection::Disconnect() noexcept {
  if (!connected_) return;
  // Unadvise's result is ignored, and the fields are reset whatever it returns.
  point_->Unadvise(cookie_);
  point_.Reset();
  cookie_ = 0;
  connected_ = false;
}

}  // namespace mirelo::addin
