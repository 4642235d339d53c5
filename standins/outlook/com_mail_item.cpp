/*
 * Makes the COM _MailItem for a seam mail item. The common item members come from ComItemMembers,
 * and this class adds only Attachments and Display, both forwarding to the same item.
 */
#include "engine/core/outlook/mail_item.h"
#include "standins/outlook/com_item_members.h"

namespace mirelo::outlook_standin {
namespace {

class ComMailItem : public ComItemMembers<_MailItem, outlook::MailItem> {
 public:
  using ComItemMembers::ComItemMembers;

  HRESULT STDMETHODCALLTYPE get_Attachments(Attachments** value) override {
    return Return(value, [&] { return MakeAttachments(item_->GetAttachments()); });
  }
  // Outlook's modal flag has no meaning where no window can be shown.
  HRESULT STDMETHODCALLTYPE Display(VARIANT) override {
    return Guard([&] { item_->Display(); });
  }
};

}  // namespace

// A null item gives a null pointer.
platform::ComPtr<_MailItem> MakeMailItem(std::shared_ptr<outlook::MailItem> item) {
  if (!item) return nullptr;
  return DispatchObject<_MailItem>::Create<ComMailItem>(std::move(item));
}

}  // namespace mirelo::outlook_standin
