/*
 * Exposes an item's attachment list and its single attachments to COM through the Attachments and
 * Attachment dispatch interfaces. The collection counts its entries, fetches them by index and
 * adds files by path; every attachment it fetches or adds is wrapped through MakeAttachment. An
 * attachment's content leaves only by being written to a file with SaveAsFile.
 */
#include <filesystem>
#include <system_error>

#include "platform/output_file.h"
#include "platform/utf.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComAttachments : public DispatchObject<Attachments> {
 public:
  explicit ComAttachments(std::shared_ptr<outlook::Attachments> attachments)
      : attachments_(std::move(attachments)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return attachments_->Count(); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, Attachment** value) override {
    // The number IndexOf reads from the VARIANT goes to the model's Item unchanged.
    return Return(value, [&] { return MakeAttachment(attachments_->Item(IndexOf(index))); });
  }
  // Outlook takes a path or an item; only files are attached here.
  HRESULT STDMETHODCALLTYPE Add(VARIANT source, Attachment** value) override {
    return Return(value, [&] {
      platform::ComVariant path;
      // Any source that can be converted to text is accepted, so a number would be taken as a
      // path; anything else fails with the conversion's own HRESULT.
      const HRESULT result = VariantChangeType(path.Put(), &source, 0, VT_BSTR);
      if (FAILED(result)) throw outlook::ComError(result, u"The source is not a file's path");
      // The converted text lives in the separate ComVariant; the caller's VARIANT is left as it
      // was.
      return MakeAttachment(attachments_->Add(platform::Bstr::TextOf(path.Get().bstrVal)));
    });
  }

 private:
  std::shared_ptr<outlook::Attachments> attachments_;
};

class ComAttachment : public DispatchObject<Attachment> {
 public:
  explicit ComAttachment(std::shared_ptr<outlook::Attachment> attachment)
      : attachment_(std::move(attachment)) {}

  HRESULT STDMETHODCALLTYPE get_FileName(BSTR* value) override {
    return Return(value, [&] { return attachment_->FileName(); });
  }
  // Outlook hands an attachment's bytes out only into a file of the caller's choice.
  HRESULT STDMETHODCALLTYPE SaveAsFile(BSTR path) override {
    return Guard([&] {
      const std::filesystem::path file(platform::Bstr::TextOf(path));
      std::error_code error;
      // Creating, writing and closing all report into the same error_code; Write runs only on an
      // open file, and Close runs only when nothing has failed before it.
      auto output = platform::OutputFile::Create(file, platform::CreateMode::kAlways, error);
      if (output.IsOpen()) output.Write(attachment_->Content(), error);
      if (!error && output.IsOpen()) output.Close(error);
      // Any failure becomes E_FAIL with a message that names the target path and gives the error's
      // own text.
      if (error) {
        throw outlook::ComError(E_FAIL, u"The attachment cannot be saved as " + file.u16string() +
                                            u": " + platform::FromUtf8(error.message()));
      }
    });
  }

 private:
  std::shared_ptr<outlook::Attachment> attachment_;
};

}  // namespace

platform::ComPtr<Attachments> MakeAttachments(std::shared_ptr<outlook::Attachments> attachments) {
  // Both factories return null for a null model.
  if (!attachments) return nullptr;
  return DispatchObject<Attachments>::Create<ComAttachments>(std::move(attachments));
}

platform::ComPtr<Attachment> MakeAttachment(std::shared_ptr<outlook::Attachment> attachment) {
  if (!attachment) return nullptr;
  return DispatchObject<Attachment>::Create<ComAttachment>(std::move(attachment));
}

}  // namespace mirelo::outlook_standin
