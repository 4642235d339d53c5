#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirelo {

// iCalendar content lines longer than 75 octets are folded: CR LF and a space go in
// before the octet that would pass the limit. A fold never splits a character of
// the file's character set (`codePage`, a Windows code page: UTF-8 or a double-byte
// set), or a reader would decode two broken halves. `text` is whole lines, each
// ended by CR LF.
std::string FoldLines(std::string_view text, int32_t codePage);

}  // namespace mirelo
