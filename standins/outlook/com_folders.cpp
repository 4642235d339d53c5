#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComFolders : public DispatchObject<_Folders> {
 public:
  explicit ComFolders(std::shared_ptr<outlook::Folders> folders) : folders_(std::move(folders)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return folders_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, MAPIFolder** value) override {
    return Return(value, [&] { return MakeFolder(folders_->Item(IndexOf(index))); });
  }
  HRESULT STDMETHODCALLTYPE Add(BSTR name, VARIANT type, MAPIFolder** value) override {
    return Return(value, [&] {
      // Without a type the new folder holds what its parent holds; ours are calendars.
      const auto itemType = IsMissing(type) ? outlook::ItemType::Appointment
                                            : static_cast<outlook::ItemType>(IndexOf(type));
      return MakeFolder(folders_->Add(platform::Bstr::TextOf(name), itemType));
    });
  }

 private:
  std::shared_ptr<outlook::Folders> folders_;
};

}  // namespace

platform::ComPtr<_Folders> MakeFolders(std::shared_ptr<outlook::Folders> folders) {
  if (!folders) return nullptr;
  return DispatchObject<_Folders>::Create<ComFolders>(std::move(folders));
}

}  // namespace mirelo::outlook_standin
