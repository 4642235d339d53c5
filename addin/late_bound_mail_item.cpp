/*
 * Wraps an Outlook mail as outlook::MailItem. The shared item members come from
 * LateBoundItemMembers; this class adds the attachments collection and Display. A null object
 * gives a null pointer.
 */
#include "addin/late_bound_item_members.h"

namespace mirelo::addin {
namespace {

class LateBoundMailItemObject : public LateBoundItemMembers<outlook::MailItem> {
 public:
  using LateBoundItemMembers::LateBoundItemMembers;

  std::shared_ptr<outlook::Attachments> GetAttachments() override {
    return LateBoundAttachments(ToObject(object_.Get(u"Attachments")), object_.Ids());
  }
  // Modeless, so that the user writes the mail while the add-in goes on.
  void Display() override {
    std::vector<platform::ComVariant> arguments;
    // Display's only argument chooses modal display. Leaving it out with MissingValue takes
    // Outlook's default.
    arguments.push_back(MissingValue());
    object_.Call(u"Display", std::move(arguments));
  }
};

}  // namespace

std::shared_ptr<outlook::MailItem> LateBoundMailItem(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundMailItemObject>(
      LateBound(std::move(object), ObjectKind::MailItem, std::move(ids)));
}

}  // namespace mirelo::addin
