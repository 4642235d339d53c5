/*
 * Parses a registration script into a tree of roots, keys and values without touching any
 * registry. Reader is a lexer with one token of lookahead: it skips whitespace while counting
 * lines, yields braces, '=', quoted texts and bare words, and applies %NAME% replacement to each
 * token's text once the token's bounds are fixed. KeyOf and BodyOf call each other to build
 * RegistryScriptKey trees, with ValueOf and NumberOf reading typed values. Every fault throws
 * RegistryScriptError with the line of the offending token, so a caller gets either the whole tree
 * or nothing.
 */
#include "platform/registry_script.h"

#include <array>
#include <utility>

#include "platform/utf.h"

namespace platform {
namespace {

// End is the default kind; line is the line on which the token begins, even for a quoted text
// spanning several lines.
struct Token {
  enum Kind { Word, Quoted, Open, Close, Equals, End };
  Kind kind = End;
  std::u16string text;
  int line = 1;
};

// Never returns, so callers use it as a guard without an else branch.
[[noreturn]] void Invalid(int line, const std::u16string& what) {
  throw RegistryScriptError(u"The registration script is invalid in line " +
                            FromUtf8(std::to_string(line)) + u": " + what);
}

// Only ASCII letters are folded, so keywords and root names match case-blind in ASCII alone.
char16_t AsciiLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameAsciiCaseBlind(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool Is(const Token& token, std::u16string_view keyword) {
  return token.kind == Token::Word && SameAsciiCaseBlind(token.text, keyword);
}

// `%NAME%` by its value; done on each token's own text once the script is split, so
// that no value can open or close a quote.
std::u16string Replace(const std::u16string& text,
                       const std::map<std::u16string, std::u16string>& replacements, int line) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') {
      result += text[i];
      continue;
    }
    // "%%" gives an empty name and yields one '%'; e.g. "a%%b" becomes "a%b", while "a%b" with no
    // second '%' is refused.
    const size_t end = text.find(u'%', i + 1);
    if (end == std::u16string::npos) Invalid(line, u"a % without its closing %");
    const std::u16string name = text.substr(i + 1, end - i - 1);
    if (name.empty()) {
      result += u'%';
    } else {
      const auto found = replacements.find(name);
      if (found == replacements.end()) Invalid(line, u"%" + name + u"% has no value");
      result += found->second;
    }
    // The loop resumes after the closing '%'; the inserted value is not scanned again, so a '%'
    // inside it stays literal.
    i = end;
  }
  return result;
}

class Reader {
 public:
  Reader(std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements)
      : script_(script), replacements_(replacements) {
    // Primes the lookahead so that Peek is valid at once; a fault in the first token throws from
    // the constructor.
    Advance();
  }

  const Token& Peek() const { return next_; }

  Token Take() {
    Token token = std::move(next_);
    Advance();
    return token;
  }

  Token Expect(Token::Kind kind, const char16_t* what) {
    if (next_.kind != kind) Invalid(next_.line, std::u16string(u"expected ") + what);
    return Take();
  }

 private:
  void Advance() {
    while (position_ < script_.size() && IsSpace(script_[position_])) {
      if (script_[position_] == u'\n') ++line_;
      ++position_;
    }
    // Past the end, every call leaves an End token, so taking at the end keeps returning End.
    next_ = Token{};
    next_.line = line_;
    if (position_ == script_.size()) return;
    const char16_t c = script_[position_];
    // A "{" that a name follows at once begins a class id ("{80E875FF-...}"), not a
    // block: blocks open with a "{" of its own.
    const bool opens =
        c == u'{' && (position_ + 1 == script_.size() || IsSpace(script_[position_ + 1]));
    if (opens || c == u'}' || c == u'=') {
      next_.kind = opens ? Token::Open : c == u'}' ? Token::Close : Token::Equals;
      ++position_;
      return;
    }
    if (c == u'\'') {
      next_.kind = Token::Quoted;
      ++position_;
      for (;;) {
        if (position_ == script_.size()) Invalid(next_.line, u"a text without its closing '");
        const char16_t d = script_[position_++];
        // Newlines inside a quoted text still count, so later tokens report the right line.
        if (d == u'\n') ++line_;
        if (d != u'\'') {
          next_.text += d;
        } else if (position_ < script_.size() && script_[position_] == u'\'') {
          next_.text += u'\'';
          ++position_;
        } else {
          break;
        }
      }
    } else {
      next_.kind = Token::Word;
      while (position_ < script_.size()) {
        const char16_t d = script_[position_];
        // A word stops only at whitespace, '=' or a quote, so a "}" written right after a word
        // becomes part of it.
        if (IsSpace(d) || d == u'=' || d == u'\'') break;
        next_.text += d;
        ++position_;
      }
    }
    next_.text = Replace(next_.text, replacements_, next_.line);
  }

  std::u16string_view script_;
  const std::map<std::u16string, std::u16string>& replacements_;
  size_t position_ = 0;
  int line_ = 1;
  Token next_;
};

std::u16string NameOf(Reader& reader) {
  const Token& token = reader.Peek();
  if (token.kind != Token::Word && token.kind != Token::Quoted) Invalid(token.line, u"a name");
  // A quoted '' is refused here rather than producing a key or value with no name.
  if (token.text.empty()) Invalid(token.line, u"an empty name");
  return reader.Take().text;
}

uint32_t NumberOf(const Token& token) {
  const std::u16string& text = token.text;
  // "0x" alone is not treated as hex, so its 'x' fails as a decimal digit; "0x1F" gives 31.
  const bool hex = text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
  const unsigned base = hex ? 16 : 10;
  uint64_t value = 0;
  size_t i = hex ? 2 : 0;
  if (i == text.size()) Invalid(token.line, u"a number");
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    unsigned digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      Invalid(token.line, u"a number");
    }
    value = value * base + digit;
    // Checked after every digit, so the value stays at most 0xFFFFFFFF before the next
    // multiplication and fits in 64 bits.
    if (value > 0xFFFFFFFFu) Invalid(token.line, u"a number of at most 32 bits");
  }
  return static_cast<uint32_t>(value);
}

RegistryScriptValue ValueOf(Reader& reader, std::u16string name) {
  RegistryScriptValue value;
  value.name = std::move(name);
  const Token type = reader.Take();
  if (Is(type, u"s")) {
    value.type = RegistryScriptValue::Type::Text;
    value.text = reader.Expect(Token::Quoted, u"a quoted text").text;
  } else if (Is(type, u"d")) {
    value.type = RegistryScriptValue::Type::Number;
    const Token number = reader.Take();
    // A number may also be quoted, as in d '10'.
    if (number.kind != Token::Word && number.kind != Token::Quoted)
      Invalid(number.line, u"a number");
    value.number = NumberOf(number);
  } else {
    Invalid(type.line, u"a value of type s or d");
  }
  return value;
}

RegistryScriptKey KeyOf(Reader& reader, int depth);

void BodyOf(Reader& reader, RegistryScriptKey& key, int depth) {
  reader.Expect(Token::Open, u"{");
  while (reader.Peek().kind != Token::Close) {
    if (reader.Peek().kind == Token::End) Invalid(reader.Peek().line, u"a closing }");
    // Only a bare word matches "val", so a sub-key of that name must be quoted.
    if (Is(reader.Peek(), u"val")) {
      reader.Take();
      std::u16string name = NameOf(reader);
      reader.Expect(Token::Equals, u"=");
      key.values.push_back(ValueOf(reader, std::move(name)));
    } else {
      // Anything other than "val" starts a sub-key one level deeper.
      key.keys.push_back(KeyOf(reader, depth + 1));
    }
  }
  // Consumes the closing brace that ended the loop.
  reader.Take();
}

RegistryScriptKey KeyOf(Reader& reader, int depth) {
  // Our scripts are a few levels deep; a deeper one is a broken script, not a reason
  // to run out of stack.
  if (depth > kRegistryScriptMaxDepth) Invalid(reader.Peek().line, u"keys nested too deeply");
  RegistryScriptKey key;
  if (Is(reader.Peek(), u"NoRemove")) {
    key.removal = RegistryScriptKey::Removal::NoRemove;
    reader.Take();
  } else if (Is(reader.Peek(), u"ForceRemove")) {
    key.removal = RegistryScriptKey::Removal::ForceRemove;
    reader.Take();
  } else if (Is(reader.Peek(), u"Delete")) {
    key.removal = RegistryScriptKey::Removal::Delete;
    reader.Take();
  }
  key.name = NameOf(reader);
  if (key.name.find(u'\\') != std::u16string::npos) {
    Invalid(reader.Peek().line, u"a key name with a backslash");
  }
  // "Name = s 'x'" sets the key's default value, stored under an empty name.
  if (reader.Peek().kind == Token::Equals) {
    reader.Take();
    key.values.push_back(ValueOf(reader, u""));
  }
  // The braces are optional; a key without them has no named values or sub-keys.
  if (reader.Peek().kind == Token::Open) BodyOf(reader, key, depth);
  return key;
}

bool IsKnownRoot(std::u16string_view name) {
  static constexpr std::array<std::u16string_view, 6> kRoots = {
      u"HKCR", u"HKEY_CLASSES_ROOT", u"HKCU", u"HKEY_CURRENT_USER", u"HKLM", u"HKEY_LOCAL_MACHINE"};
  for (const auto root : kRoots) {
    if (SameAsciiCaseBlind(name, root)) return true;
  }
  return false;
}

}  // namespace

RegistryScriptError::RegistryScriptError(std::u16string text)
    : std::runtime_error(ToUtf8(text)), text_(std::move(text)) {}

std::vector<RegistryScriptRoot> ParseRegistryScript(
    std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements) {
  Reader reader(script, replacements);
  std::vector<RegistryScriptRoot> roots;
  while (reader.Peek().kind != Token::End) {
    const Token name = reader.Expect(Token::Word, u"a root key");
    // Checked here, so that a script with an unknown root writes nothing at all.
    if (!IsKnownRoot(name.text)) {
      // Thrown directly, without Invalid's line number.
      throw RegistryScriptError(u"The registration script names an unknown root key " + name.text);
    }
    RegistryScriptKey root;
    root.name = name.text;
    // A root must be followed by a braced body; its sub-keys start at depth 1.
    BodyOf(reader, root, 0);
    // BodyOf accepts "val" entries on any key, so a root's values are refused only after parsing.
    if (!root.values.empty()) Invalid(name.line, u"a value on a root key");
    // Only the root's name and sub-keys are kept.
    roots.push_back({root.name, std::move(root.keys)});
  }
  return roots;
}

}  // namespace platform
