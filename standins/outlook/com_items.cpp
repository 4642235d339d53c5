/*
 * Wraps a seam item collection as the COM _Items interface. Each item that comes out, whether by
 * index, by Add or through GetFirst and GetNext, goes through MakeItem, so it reaches the caller
 * as an appointment or a mail item. Restrict returns a new collection wrapped the same way. The
 * GetFirst/GetNext walk keeps its position in the seam collection, not in this object.
 */
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComItems : public DispatchObject<_Items> {
 public:
  explicit ComItems(std::shared_ptr<outlook::Items> items) : items_(std::move(items)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return items_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** value) override {
    return Return(value, [&] { return MakeItem(items_->Item(IndexOf(index))); });
  }
  // A given type constant arrives as a VARIANT; IndexOf reads it as a number, which is then cast
  // to ItemType.
  HRESULT STDMETHODCALLTYPE Add(VARIANT type, IDispatch** value) override {
    return Return(value, [&] {
      // Without a type the new item is the folder's own kind; ours hold appointments.
      const auto itemType = IsMissing(type) ? outlook::ItemType::Appointment
                                            : static_cast<outlook::ItemType>(IndexOf(type));
      return MakeItem(items_->Add(itemType));
    });
  }
  HRESULT STDMETHODCALLTYPE Restrict(BSTR filter, _Items** value) override {
    return Return(value,
                  [&] { return MakeItems(items_->Restrict(platform::Bstr::TextOf(filter))); });
  }
  HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT descending) override {
    return Guard([&] {
      // Descending is optional and false when absent. When it is given, VariantChangeType turns
      // any form it accepts into VT_BOOL, so 1 or -1 sorts downwards and 0 upwards. A value it
      // cannot convert fails with VariantChangeType's own HRESULT.
      bool down = false;
      if (!IsMissing(descending)) {
        platform::ComVariant flag;
        const HRESULT result = VariantChangeType(flag.Put(), &descending, 0, VT_BOOL);
        if (FAILED(result)) throw outlook::ComError(result, u"Descending is not a truth value");
        down = FromCom(flag.Get().boolVal);
      }
      items_->Sort(platform::Bstr::TextOf(property), down);
    });
  }
  HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* value) override {
    return Return(value, [&] { return items_->IncludeRecurrences(); });
  }
  HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL value) override {
    return Guard([&] { items_->SetIncludeRecurrences(FromCom(value)); });
  }
  HRESULT STDMETHODCALLTYPE GetFirst(IDispatch** value) override {
    return Return(value, [&] { return MakeItem(items_->GetFirst()); });
  }
  HRESULT STDMETHODCALLTYPE GetNext(IDispatch** value) override {
    return Return(value, [&] { return MakeItem(items_->GetNext()); });
  }

 private:
  std::shared_ptr<outlook::Items> items_;
};

}  // namespace

platform::ComPtr<_Items> MakeItems(std::shared_ptr<outlook::Items> items) {
  if (!items) return nullptr;
  return DispatchObject<_Items>::Create<ComItems>(std::move(items));
}

}  // namespace mirelo::outlook_standin
