#include "standins/outlook/event_sinks.h"

#include <olectl.h>

#include <algorithm>

#include "engine/core/outlook/com_error.h"

namespace mirelo::outlook_standin {

DWORD EventSinks::Advise(IUnknown* sink) {
  if (!sink) throw outlook::ComError(E_POINTER, u"No sink was given");
  platform::ComPtr<IDispatch> dispatch;
  if (FAILED(sink->QueryInterface(events_, dispatch.PutVoid())) &&
      FAILED(sink->QueryInterface(IID_IDispatch, dispatch.PutVoid()))) {
    throw outlook::ComError(CONNECT_E_CANNOTCONNECT, u"The sink answers no event interface");
  }
  const DWORD cookie = nextCookie_++;
  sinks_.emplace_back(cookie, std::move(dispatch));
  return cookie;
}

void EventSinks::Unadvise(DWORD cookie) {
  const auto found = std::find_if(sinks_.begin(), sinks_.end(),
                                  [&](const auto& entry) { return entry.first == cookie; });
  if (found == sinks_.end()) {
    throw outlook::ComError(CONNECT_E_NOCONNECTION, u"No sink is advised with that cookie");
  }
  sinks_.erase(found);
}

std::vector<HRESULT> EventSinks::Raise(DISPID id, std::vector<VARIANT>& arguments) {
  // A copy: a sink may advise or unadvise while it handles the event (an add-in
  // lets go of ViewSwitch in its own handler), and must not change this round.
  const auto sinks = sinks_;
  std::vector<HRESULT> answers;
  answers.reserve(sinks.size());
  for (const auto& [cookie, sink] : sinks) {
    DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    answers.push_back(sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                   nullptr, nullptr, nullptr));
  }
  return answers;
}

}  // namespace mirelo::outlook_standin
