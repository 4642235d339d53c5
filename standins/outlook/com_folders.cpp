#include "engine/core/outlook/folder.h"
#include "engine/core/text_case.h"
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
  // Outlook takes a folder's position or its name; scripts walk a path by names.
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, MAPIFolder** value) override {
    return Return(value, [&] {
      if (index.vt == VT_BSTR) return MakeFolder(Named(platform::Bstr::TextOf(index.bstrVal)));
      return MakeFolder(folders_->Item(IndexOf(index)));
    });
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
  // Names are compared as Outlook compares them, without regard to case.
  std::shared_ptr<outlook::Folder> Named(const std::u16string& name) {
    const std::u16string wanted = UpperCase(name);
    const int32_t count = folders_->Count();
    for (int32_t i = 1; i <= count; ++i) {
      auto folder = folders_->Item(i);
      if (UpperCase(folder->Name()) == wanted) return folder;
    }
    throw outlook::ComError(outlook::kMapiNotFound, u"The folder '" + name + u"' does not exist");
  }

  std::shared_ptr<outlook::Folders> folders_;
};

}  // namespace

platform::ComPtr<_Folders> MakeFolders(std::shared_ptr<outlook::Folders> folders) {
  if (!folders) return nullptr;
  return DispatchObject<_Folders>::Create<ComFolders>(std::move(folders));
}

}  // namespace mirelo::outlook_standin
