/*
 * Wraps an Outlook namespace object behind the engine's outlook::NameSpace, calling each member by
 * name through LateBound. Members that yield another Outlook object pass the result through
 * ToObject to the matching factory, handing on the same Ids pointer so every child shares it.
 * LateBoundNameSpace gives null for a null object and otherwise builds the wrapper tagged
 * ObjectKind::NameSpace.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundNameSpaceObject : public outlook::NameSpace {
 public:
  explicit LateBoundNameSpaceObject(LateBound object) : object_(std::move(object)) {}

  std::shared_ptr<outlook::Folders> GetFolders() override {
    return LateBoundFolders(ToObject(object_.Get(u"Folders")), object_.Ids());
  }
  std::shared_ptr<outlook::Folder> GetDefaultFolder(int32_t which) override {
    std::vector<platform::ComVariant> arguments;
    // The folder number goes to Outlook as a 32-bit integer, unchecked here.
    arguments.emplace_back(which);
    return LateBoundFolder(ToObject(object_.Call(u"GetDefaultFolder", std::move(arguments))),
                           object_.Ids());
  }
  std::shared_ptr<outlook::Folder> GetFolderFromID(const std::u16string& entryId) override {
    std::vector<platform::ComVariant> arguments;
    // The entry id goes as a string view, so the variant is built from the caller's text.
    arguments.emplace_back(std::u16string_view(entryId));
    arguments.push_back(MissingValue());  // the store: the default one
    return LateBoundFolder(ToObject(object_.Call(u"GetFolderFromID", std::move(arguments))),
                           object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::NameSpace> LateBoundNameSpace(Object object, Ids ids) {
  // A null dispatch gives a null namespace.
  if (!object) return nullptr;
  return std::make_shared<LateBoundNameSpaceObject>(
      LateBound(std::move(object), ObjectKind::NameSpace, std::move(ids)));
}

}  // namespace mirelo::addin
