/*
 * Implements ISafeAppointmentItem over an item handed to put_Item. The item's IItemProperties are
 * found once by the finder and kept, and every read (fields, body, recipients, named-property ids)
 * is passed on to them. A read made before any item is set fails in Properties with E_FAIL.
 * MakeSafeAppointmentItem is the only way this file hands one out.
 */
#include "com_seam/throw_if_failed.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "standins/outlook/com_return.h"
#include "standins/redemption/dispatch_object.h"
#include "standins/redemption/item_properties_finder.h"
#include "standins/redemption/redemption_objects.h"

namespace mirelo::redemption_standin {
namespace {

using outlook_standin::Guard;
using outlook_standin::Return;

class SafeAppointmentItem : public DispatchObject<ISafeAppointmentItem> {
 public:
  HRESULT STDMETHODCALLTYPE get_Item(IDispatch** value) override {
    return Return(value, [&] { return item_; });
  }
  HRESULT STDMETHODCALLTYPE put_Item(IDispatch* value) override {
    return Guard([&] {
      // The properties are found first: a refused item leaves the one set before.
      properties_ = finder_.Find(value);
      item_ = platform::ComPtr<IDispatch>::Share(value);
    });
  }
  // Setting by reference and by value do the same here: both share the item and look up its
  // properties again.
  HRESULT STDMETHODCALLTYPE putref_Item(IDispatch* value) override { return put_Item(value); }

  HRESULT STDMETHODCALLTYPE get_Fields(long tag, VARIANT* value) override {
    // The null check comes before VariantInit, so a null out-pointer is never written.
    if (!value) return E_POINTER;
    // Cleared first, so a read that fails still leaves the caller an empty VARIANT.
    VariantInit(value);
    return Guard([&] {
      platform::ComVariant read;
      com_seam::ThrowIfFailedWithErrorInfo(Properties().GetProperty(tag, read.Put()),
                                           u"The property cannot be read");
      *value = read.Detach();
    });
  }
  HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) override {
    return Return(value, [&] {
      platform::Bstr body;
      com_seam::ThrowIfFailedWithErrorInfo(Properties().get_Body(body.Put()),
                                           u"The body cannot be read");
      return body.Text();
    });
  }
  HRESULT STDMETHODCALLTYPE get_Recipients(IDispatch** value) override {
    return Return(value, [&] {
      platform::ComPtr<IDispatch> recipients;
      com_seam::ThrowIfFailedWithErrorInfo(Properties().get_Recipients(recipients.Put()),
                                           u"The recipients cannot be read");
      return recipients;
    });
  }
  HRESULT STDMETHODCALLTYPE GetIDsFromNames(BSTR propertySet, long id, long* tag) override {
    return Return(tag, [&] {
      long found = 0;
      com_seam::ThrowIfFailedWithErrorInfo(
          Properties().GetIDsFromNames(propertySet, id, VARIANT_FALSE, &found),
          u"The named property cannot be looked up");
      return static_cast<int32_t>(found);
    });
  }

 private:
  // Every read goes through here, so an item that was never set or was refused gives one error
  // message.
  IItemProperties& Properties() const {
    if (!properties_) throw outlook::ComError(E_FAIL, u"Item property has not been set");
    return *properties_.Get();
  }

  ItemPropertiesFinder finder_;
  // Kept beside its properties only so that get_Item hands back the item that was set.
  platform::ComPtr<IDispatch> item_;
  platform::ComPtr<IItemProperties> properties_;
};

}  // namespace

platform::ComPtr<ISafeAppointmentItem> MakeSafeAppointmentItem() {
  return DispatchObject<ISafeAppointmentItem>::Create<SafeAppointmentItem>();
}

}  // namespace mirelo::redemption_standin
