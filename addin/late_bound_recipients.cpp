/*
 * Wraps an Outlook recipients collection as outlook::Recipients, calling Count, Item, Add and
 * Remove by name through LateBound. Recipients they return are wrapped by LateBoundRecipient with
 * the same Ids, so a null result gives a null recipient.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundRecipientsObject : public outlook::Recipients {
 public:
  explicit LateBoundRecipientsObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() const override { return ToLong(object_.Get(u"Count")); }
  std::shared_ptr<outlook::Recipient> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    // The index is passed to Outlook unchanged; this code neither checks nor shifts it.
    arguments.emplace_back(index);
    return LateBoundRecipient(ToObject(object_.Call(u"Item", std::move(arguments))), object_.Ids());
  }
  std::shared_ptr<outlook::Recipient> Add(const std::u16string& recipient) override {
    std::vector<platform::ComVariant> arguments;
    // One text argument: the recipient as the caller wrote it.
    arguments.emplace_back(std::u16string_view(recipient));
    return LateBoundRecipient(ToObject(object_.Call(u"Add", std::move(arguments))), object_.Ids());
  }
  void Remove(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(index);
    // The call's result is dropped; a failing call is left to LateBound.
    object_.Call(u"Remove", std::move(arguments));
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Recipients> LateBoundRecipients(Object object, Ids ids) {
  // A null dispatch gives a null collection.
  if (!object) return nullptr;
  return std::make_shared<LateBoundRecipientsObject>(
      LateBound(std::move(object), ObjectKind::Recipients, std::move(ids)));
}

}  // namespace mirelo::addin
