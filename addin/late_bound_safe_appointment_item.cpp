/*
 * Wraps a Redemption SafeAppointmentItem as outlook::SafeAppointmentItem, calling its members by
 * name through LateBound. SetItem must come first to hand it the Outlook appointment the other
 * calls read; named property ids from GetIDsFromNames are then read through Fields.
 */
#include "addin/late_bound_redemption_objects.h"
#include "addin/variant_values.h"
#include "com_seam/seam_variant.h"
#include "engine/core/outlook/appointment_item.h"
#include "platform/utf.h"

namespace mirelo::addin {
namespace {

class LateBoundSafeAppointmentItemObject : public outlook::SafeAppointmentItem {
 public:
  explicit LateBoundSafeAppointmentItemObject(LateBound object) : object_(std::move(object)) {}

  void SetItem(const std::shared_ptr<outlook::AppointmentItem>& item) override {
    // OutlookItemValue throws E_POINTER for a null item and E_INVALIDARG for one with no Outlook
    // object behind it.
    object_.Put(u"Item", OutlookItemValue(item));
  }
  outlook::PropertyTag GetIDsFromNames(const outlook::Guid& propertySet, int32_t id) override {
    std::vector<platform::ComVariant> arguments;
    // The property set goes as its text form, turned from UTF-8 into UTF-16.
    arguments.emplace_back(platform::FromUtf8(propertySet.ToString()));
    arguments.emplace_back(id);
    // The integer Redemption returns is taken as the property tag.
    return static_cast<outlook::PropertyTag>(
        ToLong(object_.Call(u"GetIDsFromNames", std::move(arguments))));
  }
  outlook::Variant Fields(outlook::PropertyTag tag) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(static_cast<int32_t>(tag));
    // The raw VARIANT is turned into the engine's Variant by SeamValueOf.
    return com_seam::SeamValueOf(object_.Call(u"Fields", std::move(arguments)).Get());
  }
  std::u16string Body() override { return ToText(object_.Get(u"Body")); }
  std::shared_ptr<outlook::Recipients> Recipients() override {
    return LateBoundRecipients(ToObject(object_.Get(u"Recipients")), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::SafeAppointmentItem> LateBoundSafeAppointmentItem(Object object, Ids ids) {
  // A null dispatch, as a failed creation gives, yields a null item.
  if (!object) return nullptr;
  return std::make_shared<LateBoundSafeAppointmentItemObject>(
      LateBound(std::move(object), ObjectKind::SafeAppointmentItem, std::move(ids)));
}

}  // namespace mirelo::addin
