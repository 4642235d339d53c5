#pragma once

#include <string>

namespace mirelo::outlook {

class Attachment {
 public:
  virtual ~Attachment() = default;
  virtual std::u16string FileName() const = 0;
  virtual std::string Content() const = 0;  // the bytes of the attached file
};

}  // namespace mirelo::outlook
