/*
 * Wraps one seam recipient as the COM Recipient interface. Type can be read and written and passes
 * through as a plain number, while Address and Name are read only. Each call forwards to the
 * shared recipient, so a change made here is seen through every other holder of the same seam
 * object.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComRecipient : public DispatchObject<Recipient> {
 public:
  explicit ComRecipient(std::shared_ptr<outlook::Recipient> recipient)
      : recipient_(std::move(recipient)) {}

  HRESULT STDMETHODCALLTYPE get_Type(long* value) override {
    return Return(value, [&] { return recipient_->Type(); });
  }
  HRESULT STDMETHODCALLTYPE put_Type(long value) override {
    return Guard([&] { recipient_->SetType(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Address(BSTR* value) override {
    return Return(value, [&] { return recipient_->Address(); });
  }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
    return Return(value, [&] { return recipient_->Name(); });
  }

 private:
  std::shared_ptr<outlook::Recipient> recipient_;
};

}  // namespace

platform::ComPtr<Recipient> MakeRecipient(std::shared_ptr<outlook::Recipient> recipient) {
  if (!recipient) return nullptr;
  return DispatchObject<Recipient>::Create<ComRecipient>(std::move(recipient));
}

}  // namespace mirelo::outlook_standin
