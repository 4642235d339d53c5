/*
 * Lists and adds the attachments kept in one item's record. Count and Item read the shared
 * ItemCore afresh on each call. Add reads a file whole and appends it through Edit.
 */
#include "store/store_attachments.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/outlook/com_error.h"
#include "store/store_attachment.h"

namespace mirelo::store {

int32_t StoreAttachments::Count() const {
  return static_cast<int32_t>(core_->Record().attachments.size());
}

std::shared_ptr<outlook::Attachment> StoreAttachments::Item(int32_t index) {
  // Indexes are 1-based. With 3 attachments, indexes 1 to 3 are valid and map to elements 0 to 2,
  // while 0 or 4 throws kDispBadIndex.
  if (index < 1 || index > Count())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  // The attachment is built from a copy of the record, so it keeps the content it had when asked
  // for.
  return std::make_shared<StoreAttachment>(
      core_->Record().attachments[static_cast<size_t>(index - 1)]);
}

std::shared_ptr<outlook::Attachment> StoreAttachments::Add(const std::u16string& path) {
  const std::filesystem::path file(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw outlook::ComError(outlook::kEFail, u"Cannot open the file to attach: " + path);
  AttachmentRecord record;
  // Only the final name is kept, without its folders.
  record.fileName = file.filename().u16string();
  record.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A read error is caught after the whole file is read, before anything is appended.
  if (in.bad())
    throw outlook::ComError(outlook::kEFail, u"Cannot read the file to attach: " + path);
  // The record is copied into the item before it is moved into the result, so this order must
  // stay.
  core_->Edit().attachments.push_back(record);
  return std::make_shared<StoreAttachment>(std::move(record));
}

}  // namespace mirelo::store
