/*
 * Exposes the seam's outlook::Selection as the COM Selection collection. It counts the items and
 * wraps each item fetched by index through MakeItem.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComSelection : public DispatchObject<Selection> {
 public:
  explicit ComSelection(std::shared_ptr<outlook::Selection> selection)
      : selection_(std::move(selection)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return selection_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** value) override {
    // IndexOf throws ComError for a non-numeric index, and Guard returns that status. The
    // converted number goes to the seam's Item unchecked.
    return Return(value, [&] { return MakeItem(selection_->Item(IndexOf(index))); });
  }

 private:
  std::shared_ptr<outlook::Selection> selection_;
};

}  // namespace

platform::ComPtr<Selection> MakeSelection(std::shared_ptr<outlook::Selection> selection) {
  // A null selection gives a null pointer, not an object with nothing behind it.
  if (!selection) return nullptr;
  return DispatchObject<Selection>::Create<ComSelection>(std::move(selection));
}

}  // namespace mirelo::outlook_standin
