/*
 * Wraps a folder's subfolder collection. Count reads a property, Item fetches a subfolder by
 * index, and Add creates a named subfolder of a given item type. Each result is wrapped as a
 * folder sharing the id cache, and a null object gives a null pointer.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundFoldersObject : public outlook::Folders {
 public:
  explicit LateBoundFoldersObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() const override { return ToLong(object_.Get(u"Count")); }
  std::shared_ptr<outlook::Folder> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    // The index goes to Outlook unchanged, in Outlook's numbering, which starts at 1.
    arguments.emplace_back(index);
    return LateBoundFolder(ToObject(object_.Call(u"Item", std::move(arguments))), object_.Ids());
  }
  std::shared_ptr<outlook::Folder> Add(const std::u16string& name,
                                       outlook::ItemType type) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(name));
    // The arguments follow Outlook's order, name then type, and the type crosses COM as its
    // number.
    arguments.emplace_back(static_cast<int32_t>(type));
    return LateBoundFolder(ToObject(object_.Call(u"Add", std::move(arguments))), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Folders> LateBoundFolders(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundFoldersObject>(
      LateBound(std::move(object), ObjectKind::Folders, std::move(ids)));
}

}  // namespace mirelo::addin
