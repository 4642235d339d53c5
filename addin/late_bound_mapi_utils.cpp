/*
 * Wraps a MAPI utilities object, reached through IDispatch, as outlook::MapiUtils. Each method
 * that takes an item passes the item's MAPIOBJECT, obtained through MapiObjectValue, as its first
 * argument. Only items made by the late-bound wrappers are therefore accepted, and any other item
 * throws ComError. Values move between the engine's outlook::Variant and COM VARIANTs through
 * com_seam's SeamValueOf and ComValueOf.
 */
#include "addin/late_bound_redemption_objects.h"
#include "addin/variant_values.h"
#include "com_seam/seam_variant.h"
#include "platform/utf.h"

namespace mirelo::addin {
namespace {

class LateBoundMapiUtilsObject : public outlook::MapiUtils {
 public:
  explicit LateBoundMapiUtilsObject(LateBound object) : object_(std::move(object)) {}

  outlook::PropertyTag GetIDsFromNames(const std::shared_ptr<outlook::Item>& item,
                                       const outlook::Guid& propertySet, int32_t id,
                                       bool create) override {
    std::vector<platform::ComVariant> arguments;
    // The arguments go in this order: the item's MAPI object, the property set as text, the
    // numeric id, and whether to create a missing name.
    arguments.push_back(MapiObjectValue(item));
    // ToString gives UTF-8, and FromUtf8 converts it to the UTF-16 text that COM takes.
    arguments.emplace_back(platform::FromUtf8(propertySet.ToString()));
    arguments.emplace_back(id);
    arguments.push_back(BoolValue(create));
    // The tag comes back as a long and is cast to PropertyTag without a check.
    return static_cast<outlook::PropertyTag>(
        ToLong(object_.Call(u"GetIDsFromNames", std::move(arguments))));
  }
  outlook::Variant HrGetOneProp(const std::shared_ptr<outlook::Item>& item,
                                outlook::PropertyTag tag) override {
    std::vector<platform::ComVariant> arguments;
    arguments.push_back(MapiObjectValue(item));
    arguments.emplace_back(static_cast<int32_t>(tag));
    // The temporary ComVariant lives until the end of the full expression, so SeamValueOf converts
    // the VARIANT before it is freed.
    return com_seam::SeamValueOf(object_.Call(u"HrGetOneProp", std::move(arguments)).Get());
  }
  void HrSetOneProp(const std::shared_ptr<outlook::Item>& item, outlook::PropertyTag tag,
                    const outlook::Variant& value, bool save) override {
    std::vector<platform::ComVariant> arguments;
    arguments.push_back(MapiObjectValue(item));
    arguments.emplace_back(static_cast<int32_t>(tag));
    arguments.push_back(com_seam::ComValueOf(value));
    // The last argument tells the utilities object whether to save the item after setting the
    // property.
    arguments.push_back(BoolValue(save));
    object_.Call(u"HrSetOneProp", std::move(arguments));
  }
  std::u16string HrArrayToString(const outlook::Variant& bytes) override {
    std::vector<platform::ComVariant> arguments;
    arguments.push_back(com_seam::ComValueOf(bytes));
    // The bytes arrive as an outlook::Variant and are converted back to COM before the call, and
    // the text result is read with ToText.
    return ToText(object_.Call(u"HrArrayToString", std::move(arguments)));
  }
  outlook::Variant HrStringToArray(const std::u16string& text) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(text));
    // The returned VARIANT is converted to the engine's variant before its temporary owner is
    // destroyed.
    return com_seam::SeamValueOf(object_.Call(u"HrStringToArray", std::move(arguments)).Get());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::MapiUtils> LateBoundMapiUtils(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundMapiUtilsObject>(
      LateBound(std::move(object), ObjectKind::MapiUtils, std::move(ids)));
}

}  // namespace mirelo::addin
