/*
 * Serves the open explorers as the COM _Explorers collection over a vector copied in at creation,
 * so explorers opened later do not show up in this object. The single events pointer is its only
 * event source.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/connection_points.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComExplorers : public EventSourceObject<_Explorers> {
 public:
  ComExplorers(std::vector<std::shared_ptr<outlook::Explorer>> open,
               std::shared_ptr<EventSinks> events)
      : EventSourceObject({std::move(events)}), open_(std::move(open)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(open_.size()); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, _Explorer** value) override {
    return Return(value, [&] {
      const int32_t number = IndexOf(index);
      // Indices are 1-based: with three explorers, 1 to 3 are valid and 0 or 4 fail with
      // DISP_E_BADINDEX. Testing below 1 first keeps a negative number from wrapping in the size_t
      // cast.
      if (number < 1 || static_cast<size_t>(number) > open_.size()) {
        throw outlook::ComError(DISP_E_BADINDEX, u"No explorer has that index");
      }
      return MakeExplorer(open_[static_cast<size_t>(number - 1)]);
    });
  }

 private:
  std::vector<std::shared_ptr<outlook::Explorer>> open_;
};

}  // namespace

platform::ComPtr<_Explorers> MakeExplorers(std::vector<std::shared_ptr<outlook::Explorer>> open,
                                           std::shared_ptr<EventSinks> events) {
  return DispatchObject<_Explorers>::Create<ComExplorers>(std::move(open), std::move(events));
}

}  // namespace mirelo::outlook_standin
