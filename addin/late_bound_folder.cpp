/*
 * Wraps an Outlook folder. Name, path and id are single property reads, and Items and Folders
 * become further wrappers that share the id cache. Parent needs care, because the object above a
 * store's root folder is the namespace, not a folder. The two are told apart by whether the object
 * knows the member FolderPath.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundFolderObject : public outlook::Folder {
 public:
  explicit LateBoundFolderObject(LateBound object) : object_(std::move(object)) {}

  std::u16string Name() const override { return ToText(object_.Get(u"Name")); }
  std::u16string FolderPath() const override { return ToText(object_.Get(u"FolderPath")); }
  std::u16string EntryID() const override { return ToText(object_.Get(u"EntryID")); }
  outlook::ItemType DefaultItemType() const override {
    return static_cast<outlook::ItemType>(ToLong(object_.Get(u"DefaultItemType")));
  }
  std::shared_ptr<outlook::Items> GetItems() override {
    return LateBoundItems(ToObject(object_.Get(u"Items")), object_.Ids());
  }
  std::shared_ptr<outlook::Folders> GetFolders() override {
    return LateBoundFolders(ToObject(object_.Get(u"Folders")), object_.Ids());
  }
  // Outlook answers the namespace above a store's root, which is no folder.
  std::shared_ptr<outlook::Folder> Parent() const override {
    auto parent = ToObject(object_.Get(u"Parent"));
    // A null parent and a namespace parent both give null, so a caller walking upward stops at the
    // root.
    if (!parent || !IsFolder(*parent.Get())) return nullptr;
    return LateBoundFolder(std::move(parent), object_.Ids());
  }

 private:
  // A folder has a folder path; the namespace has none.
  bool IsFolder(IDispatch& object) const {
    // GetIDsOfNames takes a non-const LPOLESTR array, so the name sits in a writable string. The
    // cast relies on char16_t and wchar_t both being 16 bits on Windows.
    std::u16string name = u"FolderPath";
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(name.data())};
    DISPID id = DISPID_UNKNOWN;
    // The object is asked directly, bypassing DispatchIds. Only success matters here, and the id
    // is discarded.
    return SUCCEEDED(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
  }

  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Folder> LateBoundFolder(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundFolderObject>(
      LateBound(std::move(object), ObjectKind::Folder, std::move(ids)));
}

}  // namespace mirelo::addin
