#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win32/com_ptr.h"

namespace mirelo::test {

// What the event sources of one test saw: each sink advised and not yet unadvised,
// by the event interface it was advised for, and how many Advise and Unadvise calls
// came.
struct AdviseLog {
  // The sinks advised and not yet unadvised, by cookie, with their event interface.
  std::map<DWORD, std::pair<IID, platform::ComPtr<IUnknown>>> connected;
  int advises = 0;
  int unadvises = 0;
  DWORD nextCookie = 1;

  // The sink connected for `events`, or null.
  platform::ComPtr<IDispatch> SinkFor(const IID& events) const;
};

// An automation object with Outlook's events: IDispatch is the object's own
// (`inner`), the connection points are the test's. Every object that a call returns
// answers events the same way, so Application.Explorers sends ExplorersEvents.
// An interface the inner object has is answered with this object, which is enough
// for callers that go through IDispatch.
platform::ComPtr<IDispatch> WithEvents(platform::ComPtr<IDispatch> inner,
                                       std::shared_ptr<AdviseLog> log);

// The same object without any events, as an Outlook whose events cannot be reached:
// neither it nor any object a call returns answers IConnectionPointContainer.
inline platform::ComPtr<IDispatch> WithoutEvents(platform::ComPtr<IDispatch> inner) {
  return WithEvents(std::move(inner), nullptr);
}

}  // namespace mirelo::test
