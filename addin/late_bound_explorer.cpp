/*
 * Lets the engine reach the folder an Outlook explorer shows and the items selected in it. Each
 * member is one property read, wrapped in the matching late-bound object with the same id cache.
 */
#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

class LateBoundExplorerObject : public outlook::Explorer {
 public:
  explicit LateBoundExplorerObject(LateBound object) : object_(std::move(object)) {}

  std::shared_ptr<outlook::Folder> CurrentFolder() override {
    // If ToObject yields null, LateBoundFolder returns null, and so does this member.
    return LateBoundFolder(ToObject(object_.Get(u"CurrentFolder")), object_.Ids());
  }
  std::shared_ptr<outlook::Selection> GetSelection() override {
    return LateBoundSelection(ToObject(object_.Get(u"Selection")), object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Explorer> LateBoundExplorer(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundExplorerObject>(
      LateBound(std::move(object), ObjectKind::Explorer, std::move(ids)));
}

}  // namespace mirelo::addin
