/*
 * Supplies the user's list separator and splits category text at it. Each name is trimmed of
 * blanks, which here include CR, LF and the non-breaking space 0xA0.
 */
#include "engine/core/category_list.h"

#include "platform/list_separator.h"

namespace mirelo {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0;
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::u16string UserListSeparator() {
  std::u16string separator = platform::ListSeparator();
  return separator.empty() ? u";" : separator;
}

std::vector<std::u16string> SplitCategories(std::u16string_view text,
                                            std::u16string_view separator) {
  std::vector<std::u16string> names;
  // An empty separator would match at position 0 and yield no names, so ";" is used instead.
  if (separator.empty()) separator = u";";
  while (true) {
    const size_t at = text.find(separator);
    const std::u16string_view name = Trim(text.substr(0, at));
    // An empty entry ends the split instead of being skipped: "A; ;B" gives only "A".
    if (name.empty()) break;
    names.emplace_back(name);
    if (at == std::u16string_view::npos) break;
    text.remove_prefix(at + separator.size());
  }
  return names;
}

}  // namespace mirelo
