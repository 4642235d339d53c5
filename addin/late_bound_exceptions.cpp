/*
 * Wraps a recurrence's exceptions collection. Count is read by name, and Item fetches one entry by
 * index through Call and wraps it with LateBoundException, passing the shared id cache on. A null
 * object gives a null pointer.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundExceptionsObject : public outlook::RecurrenceExceptions {
 public:
  explicit LateBoundExceptionsObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() const override { return ToLong(object_.Get(u"Count")); }
  std::shared_ptr<outlook::RecurrenceException> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(index);
    // The index goes to Outlook unchanged, in Outlook's numbering, which starts at 1.
    return LateBoundException(ToObject(object_.Call(u"Item", std::move(arguments))), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::RecurrenceExceptions> LateBoundExceptions(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundExceptionsObject>(
      LateBound(std::move(object), ObjectKind::Exceptions, std::move(ids)));
}

}  // namespace mirelo::addin
