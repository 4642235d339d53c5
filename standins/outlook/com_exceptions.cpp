/*
 * Exposes a seam list of recurrence exceptions as the COM Exceptions collection. Count and Item
 * forward to the shared list, and the list itself judges index ranges. Item turns its VARIANT
 * index into a number with IndexOf and wraps the entry it gets through MakeException, so a null
 * entry comes back as a null pointer.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComExceptions : public DispatchObject<Exceptions> {
 public:
  explicit ComExceptions(std::shared_ptr<outlook::RecurrenceExceptions> list)
      : list_(std::move(list)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return list_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, Exception** value) override {
    return Return(value, [&] { return MakeException(list_->Item(IndexOf(index))); });
  }

 private:
  std::shared_ptr<outlook::RecurrenceExceptions> list_;
};

}  // namespace

platform::ComPtr<Exceptions> MakeExceptions(std::shared_ptr<outlook::RecurrenceExceptions> list) {
  if (!list) return nullptr;
  return DispatchObject<Exceptions>::Create<ComExceptions>(std::move(list));
}

}  // namespace mirelo::outlook_standin
