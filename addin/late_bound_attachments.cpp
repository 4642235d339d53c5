#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {
namespace {

class LateBoundAttachmentsObject : public outlook::Attachments {
 public:
  explicit LateBoundAttachmentsObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() const override { return ToLong(object_.Get(u"Count")); }
  std::shared_ptr<outlook::Attachment> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(index);
    return LateBoundAttachment(ToObject(object_.Call(u"Item", std::move(arguments))),
                               object_.Ids());
  }
  std::shared_ptr<outlook::Attachment> Add(const std::u16string& path) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(path));
    return LateBoundAttachment(ToObject(object_.Call(u"Add", std::move(arguments))), object_.Ids());
  }

 private:
  LateBound object_;
};

class LateBoundAttachmentObject : public outlook::Attachment {
 public:
  explicit LateBoundAttachmentObject(LateBound object) : object_(std::move(object)) {}

  std::u16string FileName() const override { return ToText(object_.Get(u"FileName")); }
  // Outlook hands an attachment's bytes out only into a file (SaveAsFile); the
  // engines never read them back, so the seam does not offer it.
  std::string Content() const override {
    throw outlook::ComError(outlook::kENotImpl, u"An attachment's content is not read over COM");
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Attachments> LateBoundAttachments(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundAttachmentsObject>(
      LateBound(std::move(object), ObjectKind::Attachments, std::move(ids)));
}

std::shared_ptr<outlook::Attachment> LateBoundAttachment(Object object, Ids ids) {
  if (!object) return nullptr;
  return std::make_shared<LateBoundAttachmentObject>(
      LateBound(std::move(object), ObjectKind::Attachment, std::move(ids)));
}

}  // namespace mirelo::addin
