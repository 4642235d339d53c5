#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/connection_points.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComExplorers : public EventSourceObject<_Explorers> {
 public:
  ComExplorers(std::shared_ptr<outlook::Explorer> active, std::shared_ptr<EventSinks> events)
      : EventSourceObject({std::move(events)}), active_(std::move(active)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return active_ ? 1 : 0; });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, _Explorer** value) override {
    return Return(value, [&] {
      if (!active_ || IndexOf(index) != 1) {
        throw outlook::ComError(DISP_E_BADINDEX, u"No explorer has that index");
      }
      return MakeExplorer(active_);
    });
  }

 private:
  std::shared_ptr<outlook::Explorer> active_;
};

}  // namespace

platform::ComPtr<_Explorers> MakeExplorers(std::shared_ptr<outlook::Explorer> active,
                                           std::shared_ptr<EventSinks> events) {
  return DispatchObject<_Explorers>::Create<ComExplorers>(std::move(active), std::move(events));
}

}  // namespace mirelo::outlook_standin
