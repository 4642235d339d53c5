/*
 * Implements IMapiUtils over the item properties the finder reaches. The property calls each find
 * the item's IItemProperties and forward to it, turning a failed status into ComError with the
 * store's error text. The two conversions move bytes between variants and hex text. One finder per
 * object carries the cached MAPIOBJECT id across calls.
 */
#include "com_seam/throw_if_failed.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/hex_bytes.h"
#include "platform/win32/byte_array.h"
#include "standins/outlook/com_return.h"
#include "standins/redemption/dispatch_object.h"
#include "standins/redemption/item_properties_finder.h"
#include "standins/redemption/redemption_objects.h"

namespace mirelo::redemption_standin {
namespace {

using outlook_standin::Guard;
using outlook_standin::Return;

class MapiUtils : public DispatchObject<IMapiUtils> {
 public:
  HRESULT STDMETHODCALLTYPE GetIDsFromNames(IUnknown* item, BSTR propertySet, long id,
                                            VARIANT_BOOL create, long* tag) override {
    return Return(tag, [&] {
      long found = 0;
      com_seam::ThrowIfFailedWithErrorInfo(
          finder_.Find(item)->GetIDsFromNames(propertySet, id, create, &found),
          u"The named property cannot be looked up");
      return static_cast<int32_t>(found);
    });
  }
  HRESULT STDMETHODCALLTYPE HrGetOneProp(IUnknown* item, long tag, VARIANT* value) override {
    if (!value) return E_POINTER;
    // The out variant is emptied before any work, so a failure leaves the caller an empty variant
    // rather than undefined contents.
    VariantInit(value);
    return Guard([&] {
      platform::ComVariant read;
      com_seam::ThrowIfFailedWithErrorInfo(finder_.Find(item)->GetProperty(tag, read.Put()),
                                           u"The property cannot be read");
      *value = read.Detach();
    });
  }
  HRESULT STDMETHODCALLTYPE HrSetOneProp(IUnknown* item, long tag, VARIANT value,
                                         VARIANT_BOOL save) override {
    return Guard([&] {
      com_seam::ThrowIfFailedWithErrorInfo(finder_.Find(item)->SetProperty(tag, value, save),
                                           u"The property cannot be written");
    });
  }
  HRESULT STDMETHODCALLTYPE HrArrayToString(VARIANT bytes, BSTR* text) override {
    return Return(text, [&] {
      const auto held = platform::BytesOfVariant(bytes);
      // Anything BytesOfVariant cannot read as bytes is reported as Automation's type mismatch.
      if (!held) throw outlook::ComError(outlook::kDispTypeMismatch, u"Type mismatch");
      return outlook::BytesToHex(*held);
    });
  }
  HRESULT STDMETHODCALLTYPE HrStringToArray(BSTR text, VARIANT* bytes) override {
    if (!bytes) return E_POINTER;
    VariantInit(bytes);
    return Guard([&] {
      *bytes = platform::ByteArrayVariant(outlook::HexOrTextToBytes(platform::Bstr::TextOf(text)))
                   .Detach();
    });
  }

 private:
  // Shared by all calls on this object, so a MAPIOBJECT id found once serves later items.
  ItemPropertiesFinder finder_;
};

}  // namespace

platform::ComPtr<IMapiUtils> MakeMapiUtils() {
  return DispatchObject<IMapiUtils>::Create<MapiUtils>();
}

}  // namespace mirelo::redemption_standin
