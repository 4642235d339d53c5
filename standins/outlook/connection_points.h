#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <memory>
#include <vector>

#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"
#include "standins/outlook/event_sinks.h"

namespace mirelo::outlook_standin {

// One connection point over `sinks`, for a client of `container`. Each
// FindConnectionPoint makes a new one: the point holds its container, never the
// other way round, and the advised sinks live in `sinks`, which every point shares.
platform::ComPtr<IConnectionPoint> MakeConnectionPoint(
    std::shared_ptr<EventSinks> sinks, platform::ComPtr<IConnectionPointContainer> container);

// An object of the object model that raises events: its IDispatch as every object
// has it, and IConnectionPointContainer with a point for each event interface given.
template <typename Interface>
class EventSourceObject : public DispatchObject<Interface, IConnectionPointContainer> {
 public:
  explicit EventSourceObject(std::vector<std::shared_ptr<EventSinks>> events)
      : events_(std::move(events)) {}

  // Outlook's clients look their point up by id; none of them enumerates.
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    for (const auto& sinks : events_) {
      if (!IsEqualIID(iid, sinks->Events())) continue;
      return Guard([&] {
        *point =
            MakeConnectionPoint(sinks, platform::ComPtr<IConnectionPointContainer>::Share(this))
                .Detach();
      });
    }
    return CONNECT_E_NOCONNECTION;
  }

 private:
  std::vector<std::shared_ptr<EventSinks>> events_;
};

}  // namespace mirelo::outlook_standin
