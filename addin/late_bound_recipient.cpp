/*
 * Wraps one Outlook recipient as outlook::Recipient, reading and writing its members by name
 * through LateBound. The factory gives null for a null object.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundRecipientObject : public outlook::Recipient {
 public:
  explicit LateBoundRecipientObject(LateBound object) : object_(std::move(object)) {}

  // The variant Outlook returns is read as a 32-bit integer by ToLong.
  int32_t Type() const override { return ToLong(object_.Get(u"Type")); }
  // The new type is sent as is, with no range check on this side.
  void SetType(int32_t type) override { object_.Put(u"Type", platform::ComVariant(type)); }
  std::u16string Address() const override { return ToText(object_.Get(u"Address")); }
  std::u16string Name() const override { return ToText(object_.Get(u"Name")); }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Recipient> LateBoundRecipient(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundRecipientObject>(
      LateBound(std::move(object), ObjectKind::Recipient, std::move(ids)));
}

}  // namespace mirelo::addin
