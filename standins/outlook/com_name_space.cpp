/*
 * Wraps a seam namespace as the COM _NameSpace interface, the entry point from which folders are
 * reached. Callers can ask for the top folders, for a default folder by its Outlook constant, or
 * for a folder by its entry ID. Each result goes through MakeFolder or MakeFolders, so a null
 * folder from the seam arrives as a null pointer.
 */
#include "engine/core/outlook/item_types.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComNameSpace : public DispatchObject<_NameSpace> {
 public:
  explicit ComNameSpace(std::shared_ptr<outlook::NameSpace> nameSpace)
      : nameSpace_(std::move(nameSpace)) {}

  HRESULT STDMETHODCALLTYPE get_Folders(_Folders** value) override {
    return Return(value, [&] { return MakeFolders(nameSpace_->GetFolders()); });
  }
  HRESULT STDMETHODCALLTYPE GetDefaultFolder(long which, MAPIFolder** value) override {
    return Return(value, [&] { return MakeFolder(nameSpace_->GetDefaultFolder(which)); });
  }
  // The unnamed VARIANT, the store argument, is ignored; only the entry ID selects the folder.
  HRESULT STDMETHODCALLTYPE GetFolderFromID(BSTR entryId, VARIANT, MAPIFolder** value) override {
    return Return(value, [&] {
      return MakeFolder(nameSpace_->GetFolderFromID(platform::Bstr::TextOf(entryId)));
    });
  }
  // No window can be shown here, so the user's choice is the one Outlook offers
  // first: the default calendar.
  HRESULT STDMETHODCALLTYPE PickFolder(MAPIFolder** value) override {
    return Return(
        value, [&] { return MakeFolder(nameSpace_->GetDefaultFolder(outlook::kFolderCalendar)); });
  }

 private:
  std::shared_ptr<outlook::NameSpace> nameSpace_;
};

}  // namespace

platform::ComPtr<_NameSpace> MakeNameSpace(std::shared_ptr<outlook::NameSpace> nameSpace) {
  if (!nameSpace) return nullptr;
  return DispatchObject<_NameSpace>::Create<ComNameSpace>(std::move(nameSpace));
}

}  // namespace mirelo::outlook_standin
