/*
 * Escapes and unescapes iCalendar TEXT values, with one template shared by the byte strings and
 * the UTF-16 strings.
 */
#include "engine/core/text_escaping.h"

namespace mirelo {
namespace {

template <typename Char>
std::basic_string<Char> Escape(std::basic_string_view<Char> value) {
  std::basic_string<Char> out;
  out.reserve(value.size() + value.size() / 8 + 2);
  for (size_t i = 0; i < value.size(); ++i) {
    const Char c = value[i];
    if (c == Char('\\') || c == Char(';') || c == Char(',')) {
      out += Char('\\');
      out += c;
    } else if (c == Char('\r') || c == Char('\n')) {
      // CR LF is consumed as one break, so "a", CR, LF, "b" becomes a\nb with a single escape, not
      // two.
      if (c == Char('\r') && i + 1 < value.size() && value[i + 1] == Char('\n')) ++i;
      out += Char('\\');
      out += Char('n');
    } else {
      out += c;
    }
  }
  return out;
}

template <typename Char>
std::basic_string<Char> Unescape(std::basic_string_view<Char> value) {
  std::basic_string<Char> out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const Char c = value[i];
    // A backslash as the last unit has nothing to escape and is copied as it is.
    if (c != Char('\\') || i + 1 == value.size()) {
      out += c;
      continue;
    }
    // Moving past the whole pair means a doubled backslash followed by n gives a backslash and an
    // n, never a line feed.
    const Char next = value[++i];
    if (next == Char('\\') || next == Char(';') || next == Char(',')) {
      out += next;
    } else if (next == Char('n') || next == Char('N')) {
      out += Char('\n');
    } else {
      // An unknown pair such as \t keeps both of its characters.
      out += c;
      out += next;
    }
  }
  return out;
}

}  // namespace

std::string EscapeText(std::string_view value) { return Escape(value); }
std::u16string EscapeText(std::u16string_view value) { return Escape(value); }
std::string UnescapeText(std::string_view value) { return Unescape(value); }
std::u16string UnescapeText(std::u16string_view value) { return Unescape(value); }

}  // namespace mirelo
