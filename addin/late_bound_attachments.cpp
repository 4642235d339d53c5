/*
 * Wraps Outlook's Attachments collection and a single Attachment. An attachment's content is read
 * through a TemporaryFile: Content creates an empty temporary file, has Outlook's SaveAsFile write
 * into it, and reads the bytes back. The file's destructor then deletes it, including when the
 * save throws. Both factories return null for a null object.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "addin/late_bound_objects.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {
namespace {

// A new empty file in the user's temporary folder, deleted with its owner.
class TemporaryFile {
 public:
  TemporaryFile() {
    // Asked for its length first: the folder's path may be of any length.
    std::wstring folder(GetTempPathW(0, nullptr), L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    // A length of 0 means the call failed. A length not below the buffer size means the path did
    // not fit, for example because it grew between the two calls.
    if (length == 0 || length >= folder.size()) {
      throw outlook::ComError(HRESULT_FROM_WIN32(GetLastError()),
                              u"There is no folder for temporary files");
    }
    // Dropping the trailing null leaves the bare path.
    folder.resize(length);
    // GetTempFileName writes at most MAX_PATH characters and makes the file.
    std::wstring name(MAX_PATH, L'\0');
    // A unique value of 0 makes the function choose the name and create the file, which reserves
    // the name. The name begins with "mir".
    if (GetTempFileNameW(folder.c_str(), L"mir", 0, name.data()) == 0) {
      throw outlook::ComError(HRESULT_FROM_WIN32(GetLastError()),
                              u"A temporary file cannot be made for an attachment");
    }
    // c_str stops at the first null, which trims the unused part of the MAX_PATH buffer.
    path_ = name.c_str();
  }
  // A failed delete is ignored, so the destructor never throws.
  ~TemporaryFile() { DeleteFileW(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::string Read() const {
    std::ifstream input(path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // Only bad() counts as an error, because reading to the end sets eof. An empty file gives an
    // empty string.
    if (input.bad()) {
      throw outlook::ComError(E_FAIL, u"The saved attachment cannot be read back");
    }
    return bytes;
  }

 private:
  std::filesystem::path path_;
};

class LateBoundAttachmentsObject : public outlook::Attachments {
 public:
  explicit LateBoundAttachmentsObject(LateBound object) : object_(std::move(object)) {}

  int32_t Count() const override { return ToLong(object_.Get(u"Count")); }
  // The index goes to Outlook unchanged, in Outlook's numbering, which starts at 1.
  std::shared_ptr<outlook::Attachment> Item(int32_t index) override {
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(index);
    return LateBoundAttachment(ToObject(object_.Call(u"Item", std::move(arguments))),
                               object_.Ids());
  }
  // Add takes the path of the file to attach.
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
  // Outlook hands an attachment's bytes out only into a file (SaveAsFile): they
  // pass through a temporary file of our own.
  std::string Content() const override {
    // The file is only read and then deleted, so it can be const.
    const TemporaryFile file;
    std::vector<platform::ComVariant> arguments;
    arguments.emplace_back(std::u16string_view(file.Path().u16string()));
    // SaveAsFile writes over the empty file that the constructor made.
    object_.Call(u"SaveAsFile", std::move(arguments));
    return file.Read();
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
