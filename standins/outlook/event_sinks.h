#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/com_ptr.h"

namespace mirelo::outlook_standin {

// The sinks advised on one event interface of one object, and the raising of its
// events. It outlives the COM objects that show it, which come and go per call
// while Outlook's events belong to the window or the application behind them.
class EventSinks {
 public:
  explicit EventSinks(const IID& events) : events_(events) {}
  EventSinks(const EventSinks&) = delete;
  EventSinks& operator=(const EventSinks&) = delete;

  const IID& Events() const { return events_; }

  // A sink is taken when it answers the event interface or, as Outlook's sinks
  // usually do, IDispatch alone; otherwise ComError CONNECT_E_CANNOTCONNECT.
  DWORD Advise(IUnknown* sink);
  // ComError CONNECT_E_NOCONNECTION for a cookie that is not (or no longer) advised.
  void Unadvise(DWORD cookie);
  size_t Count() const { return sinks_.size(); }

  // Calls `id` on every sink advised when the event begins, in the order they were
  // advised. `arguments` are in Invoke's order, the last argument first. A sink that
  // fails does not keep the event from the others; each sink's status is returned.
  std::vector<HRESULT> Raise(DISPID id, std::vector<VARIANT>& arguments);

 private:
  IID events_;
  DWORD nextCookie_ = 1;
  std::vector<std::pair<DWORD, platform::ComPtr<IDispatch>>> sinks_;
};

}  // namespace mirelo::outlook_standin
