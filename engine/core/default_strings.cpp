#include "engine/core/default_strings.h"

#include <map>

#include "platform/utf.h"

namespace mirelo {

std::u16string DefaultString(std::string_view key) {
  static const std::map<std::string_view, std::u16string_view> texts = {
      {"IDS_APP_TITLE", u"Mirelo"},
      {"IDS_ERR_ENC_FILE_NOT_FOUND",
       u"The list of character sets (supportedEncodings.txt) is missing, cannot be read or "
       u"contains an invalid line. Only UTF-8 is offered until the file is repaired."},
  };
  const auto found = texts.find(key);
  if (found != texts.end()) return std::u16string(found->second);
  return platform::FromUtf8(key);
}

}  // namespace mirelo
