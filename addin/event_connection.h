#pragma once

#include <windows.h>
#include <ocidl.h>

#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

// One connection of a sink to an event source's connection point, with its cookie
// and whether it is connected. Disconnected when its owner goes away.
class EventConnection {
 public:
  EventConnection() = default;
  ~EventConnection() { Disconnect(); }
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;

  // FindConnectionPoint for `events` on `source`, then Advise with `sink`. Throws
  // ComError when the source has no such point or refuses the sink, and when this
  // connection is connected already.
  void Connect(IUnknown& source, const IID& events, IUnknown& sink);
  // Unadvise; a source that is gone or refuses is no failure, the connection ends
  // either way.
  void Disconnect() noexcept;

  bool IsConnected() const noexcept { return connected_; }

 private:
  platform::ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
  bool connected_ = false;
};

}  // namespace mirelo::addin
