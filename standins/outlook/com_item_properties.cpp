/*
 * Gives a seam appointment the IItemProperties interface, through which its stored properties are
 * read and written by the process's ItemPropertySource. GetIDsFromNames turns a name into a tag,
 * and its property set must parse as a GUID. GetProperty and SetProperty then carry that tag and
 * convert values between VARIANT and the seam's value type. The object keeps the item and the
 * source it fetched at construction.
 */
#include "standins/outlook/com_item_properties.h"

#include <string>

#include "com_seam/seam_variant.h"
#include "engine/core/outlook/guid.h"
#include "platform/utf.h"
#include "platform/win32/com_object.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"
#include "standins/outlook/item_property_source.h"

namespace mirelo::outlook_standin {
namespace {

outlook::Guid PropertySetOf(BSTR text) {
  // Text that does not parse fails with E_INVALIDARG before any property is looked up.
  const auto set = outlook::Guid::Parse(platform::ToUtf8(platform::Bstr::TextOf(text)));
  if (!set) throw outlook::ComError(E_INVALIDARG, u"The property set is not a GUID");
  return *set;
}

// A plain IUnknown interface, not IDispatch: only our Redemption stand-in calls it,
// through its vtable, and no script needs to see it.
class ComItemProperties
    : public platform::ComObjectCountedBy<OutlookModule, IItemProperties, ISupportErrorInfo> {
 public:
  explicit ComItemProperties(std::shared_ptr<outlook::AppointmentItem> item)
      : item_(std::move(item)), utils_(ItemPropertySource::Get()) {}

  // Only IItemProperties reports error information; S_FALSE answers for every other interface.
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, __uuidof(IItemProperties)) ? S_OK : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE GetIDsFromNames(BSTR propertySet, long id, VARIANT_BOOL create,
                                            long* tag) override {
    return Return(tag, [&] {
      return static_cast<int32_t>(
          utils_->GetIDsFromNames(item_, PropertySetOf(propertySet), id, FromCom(create)));
    });
  }
  HRESULT STDMETHODCALLTYPE GetProperty(long tag, VARIANT* value) override {
    // The out VARIANT is checked and emptied before the work, so a failing lookup leaves the
    // caller an empty value and not whatever was in it before.
    if (!value) return E_POINTER;
    VariantInit(value);
    return Guard([&] {
      *value =
          com_seam::ComValueOf(utils_->HrGetOneProp(item_, static_cast<outlook::PropertyTag>(tag)))
              .Detach();
    });
  }
  // The save flag goes to the source along with the converted value and the tag.
  HRESULT STDMETHODCALLTYPE SetProperty(long tag, VARIANT value, VARIANT_BOOL save) override {
    return Guard([&] {
      utils_->HrSetOneProp(item_, static_cast<outlook::PropertyTag>(tag),
                           com_seam::SeamValueOf(value), FromCom(save));
    });
  }
  HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) override {
    return Return(value, [&] { return item_->Body(); });
  }
  HRESULT STDMETHODCALLTYPE get_Recipients(IDispatch** value) override {
    return Return(value, [&] {
      platform::ComPtr<IDispatch> recipients;
      if (auto object = MakeRecipients(item_->GetRecipients()))
        object.QueryInterface(IID_IDispatch, recipients);
      return recipients;
    });
  }

 private:
  std::shared_ptr<outlook::AppointmentItem> item_;
  std::shared_ptr<outlook::MapiUtils> utils_;
};

}  // namespace

platform::ComPtr<IItemProperties> MakeItemProperties(
    std::shared_ptr<outlook::AppointmentItem> item) {
  if (!item) return nullptr;
  return ComItemProperties::Make<ComItemProperties>(std::move(item));
}

}  // namespace mirelo::outlook_standin
