/*
 * Wraps a seam folder as the COM MAPIFolder interface. Text properties forward to the folder, and
 * the item type is cast to a plain integer. Items and Folders are wrapped anew by MakeItems and
 * MakeFolders on each read. MakeFolder returns null for a null folder, which the parent lookup
 * relies on.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComFolder : public DispatchObject<MAPIFolder> {
 public:
  explicit ComFolder(std::shared_ptr<outlook::Folder> folder) : folder_(std::move(folder)) {}

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
    return Return(value, [&] { return folder_->Name(); });
  }
  HRESULT STDMETHODCALLTYPE get_FolderPath(BSTR* value) override {
    return Return(value, [&] { return folder_->FolderPath(); });
  }
  HRESULT STDMETHODCALLTYPE get_EntryID(BSTR* value) override {
    return Return(value, [&] { return folder_->EntryID(); });
  }
  HRESULT STDMETHODCALLTYPE get_DefaultItemType(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(folder_->DefaultItemType()); });
  }
  HRESULT STDMETHODCALLTYPE get_Items(_Items** value) override {
    return Return(value, [&] { return MakeItems(folder_->GetItems()); });
  }
  HRESULT STDMETHODCALLTYPE get_Folders(_Folders** value) override {
    return Return(value, [&] { return MakeFolders(folder_->GetFolders()); });
  }
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
    return Return(value, [&] {
      platform::ComPtr<IDispatch> parent;
      // Parent is declared as IDispatch, so the MAPIFolder made for the parent is queried for
      // IDispatch. A folder whose seam parent is null gives an empty pointer, which the caller
      // sees as Nothing.
      if (auto folder = MakeFolder(folder_->Parent())) folder.QueryInterface(IID_IDispatch, parent);
      return parent;
    });
  }

 private:
  std::shared_ptr<outlook::Folder> folder_;
};

}  // namespace

platform::ComPtr<MAPIFolder> MakeFolder(std::shared_ptr<outlook::Folder> folder) {
  if (!folder) return nullptr;
  return DispatchObject<MAPIFolder>::Create<ComFolder>(std::move(folder));
}

}  // namespace mirelo::outlook_standin
