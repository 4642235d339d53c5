/*
 * Wraps an Outlook Items collection. Besides indexed access it offers Restrict, Sort, and the
 * GetFirst and GetNext pair, whose position is kept by Outlook's collection. Callers therefore
 * iterate with GetFirst, then GetNext until the result is null. FindAppointments turns an
 * AppointmentMatch into a Restrict filter text. Restrict returns a new wrapper and leaves this
 * collection as it was.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/appointment_restriction.h"
#include "platform/locale_format.h"

namespace mirelo::addin {
namespace {

class LateBoundItemsObject : public outlook::Items {
 public:
  explicit LateBoundItemsObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() override { return ToLong(object_.Get(u"Count")); }
  std::shared_ptr<outlook::Item> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(index);
    // LateBoundItem reads the item's Class to choose between an appointment wrapper and a mail
    // wrapper.
    return LateBoundItem(ToObject(object_.Call(u"Item", std::move(arguments))), object_.Ids());
  }
  std::shared_ptr<outlook::Item> Add(outlook::ItemType type) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(static_cast<int32_t>(type));
    return LateBoundItem(ToObject(object_.Call(u"Add", std::move(arguments))), object_.Ids());
  }
  std::shared_ptr<outlook::Items> Restrict(const std::u16string& filter) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(filter));
    // The filter reaches Outlook as text. A filter that Outlook rejects arrives here as a thrown
    // ComError.
    return LateBoundItems(ToObject(object_.Call(u"Restrict", std::move(arguments))), object_.Ids());
  }
  std::shared_ptr<outlook::Items> FindAppointments(
      const outlook::AppointmentMatch& match) override {
    // Outlook reads the dates of the text in the user's format.
    return Restrict(outlook::AppointmentRestriction(match, platform::UserDateTimeFormat()));
  }
  void Sort(const std::u16string& property, bool descending) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(property));
    // Ascending is Outlook's default; leaving it out is how callers usually sort.
    arguments.push_back(descending ? BoolValue(true) : MissingValue());
    // Sort's first argument is the property name, and its optional second argument is whether to
    // sort descending.
    object_.Call(u"Sort", std::move(arguments));
  }
  bool IncludeRecurrences() const override { return ToBool(object_.Get(u"IncludeRecurrences")); }
  void SetIncludeRecurrences(bool value) override {
    object_.Put(u"IncludeRecurrences", BoolValue(value));
  }
  std::shared_ptr<outlook::Item> GetFirst() override {
    // If ToObject yields null at the end of the collection, LateBoundItem returns null, which ends
    // a caller's loop.
    return LateBoundItem(ToObject(object_.Call(u"GetFirst")), object_.Ids());
  }
  std::shared_ptr<outlook::Item> GetNext() override {
    return LateBoundItem(ToObject(object_.Call(u"GetNext")), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Items> LateBoundItems(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundItemsObject>(
      LateBound(std::move(object), ObjectKind::Items, std::move(ids)));
}

}  // namespace mirelo::addin
