/*
 * Wraps a seam recipient list as the COM Recipients collection. Count, Item, Add and Remove
 * forward to the shared list, which judges index ranges. Item takes a VARIANT index converted by
 * IndexOf, while Remove takes a plain number. New and found recipients are wrapped by
 * MakeRecipient.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComRecipients : public DispatchObject<Recipients> {
 public:
  explicit ComRecipients(std::shared_ptr<outlook::Recipients> recipients)
      : recipients_(std::move(recipients)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return recipients_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, Recipient** value) override {
    return Return(value, [&] { return MakeRecipient(recipients_->Item(IndexOf(index))); });
  }
  HRESULT STDMETHODCALLTYPE Add(BSTR name, Recipient** value) override {
    // Only the name is handed to the seam; the new recipient's other properties come from there.
    return Return(value,
                  [&] { return MakeRecipient(recipients_->Add(platform::Bstr::TextOf(name))); });
  }
  HRESULT STDMETHODCALLTYPE Remove(long index) override {
    return Guard([&] { recipients_->Remove(index); });
  }

 private:
  std::shared_ptr<outlook::Recipients> recipients_;
};

}  // namespace

platform::ComPtr<Recipients> MakeRecipients(std::shared_ptr<outlook::Recipients> recipients) {
  if (!recipients) return nullptr;
  return DispatchObject<Recipients>::Create<ComRecipients>(std::move(recipients));
}

}  // namespace mirelo::outlook_standin
