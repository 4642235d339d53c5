#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirelo::outlook {

class Attachment;

class Attachments {
 public:
  virtual ~Attachments() = default;
  virtual int32_t Count() const = 0;
  virtual std::shared_ptr<Attachment> Item(int32_t index) = 0;  // 1-based
  // Attaches a copy of the file at `path` (UTF-16, as Outlook takes it).
  virtual std::shared_ptr<Attachment> Add(const std::u16string& path) = 0;
};

}  // namespace mirelo::outlook
