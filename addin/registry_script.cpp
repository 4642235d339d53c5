#include "addin/registry_script.h"

#include <cstdint>
#include <utility>

#include "engine/core/outlook/com_error.h"
#include "engine/core/text_case.h"
#include "platform/registry.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"

namespace mirelo::addin {
namespace {

using Key = platform::UniqueHandle<platform::RegistryKeyTraits>;

struct Token {
  enum Kind { Word, Quoted, Open, Close, Equals, End };
  Kind kind = End;
  std::u16string text;
  int line = 1;
};

[[noreturn]] void Invalid(int line, const std::u16string& what) {
  throw outlook::ComError(E_INVALIDARG, u"The registration script is invalid in line " +
                                            platform::FromUtf8(std::to_string(line)) + u": " +
                                            what);
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool Is(const Token& token, std::u16string_view keyword) {
  return token.kind == Token::Word && AsciiLowerCase(token.text) == AsciiLowerCase(keyword);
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
    i = end;
  }
  return result;
}

class Reader {
 public:
  Reader(std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements)
      : script_(script), replacements_(replacements) {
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
  if (token.text.empty()) Invalid(token.line, u"an empty name");
  return reader.Take().text;
}

DWORD NumberOf(const Token& token) {
  const std::u16string& text = token.text;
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
    if (value > 0xFFFFFFFFu) Invalid(token.line, u"a number of at most 32 bits");
  }
  return static_cast<DWORD>(value);
}

ScriptValue ValueOf(Reader& reader, std::u16string name) {
  ScriptValue value;
  value.name = std::move(name);
  const Token type = reader.Take();
  if (Is(type, u"s")) {
    value.type = REG_SZ;
    value.text = reader.Expect(Token::Quoted, u"a quoted text").text;
  } else if (Is(type, u"d")) {
    value.type = REG_DWORD;
    const Token number = reader.Take();
    if (number.kind != Token::Word && number.kind != Token::Quoted)
      Invalid(number.line, u"a number");
    value.number = NumberOf(number);
  } else {
    Invalid(type.line, u"a value of type s or d");
  }
  return value;
}

ScriptKey KeyOf(Reader& reader, int depth);

void BodyOf(Reader& reader, ScriptKey& key, int depth) {
  reader.Expect(Token::Open, u"{");
  while (reader.Peek().kind != Token::Close) {
    if (reader.Peek().kind == Token::End) Invalid(reader.Peek().line, u"a closing }");
    if (Is(reader.Peek(), u"val")) {
      reader.Take();
      std::u16string name = NameOf(reader);
      reader.Expect(Token::Equals, u"=");
      key.values.push_back(ValueOf(reader, std::move(name)));
    } else {
      key.keys.push_back(KeyOf(reader, depth + 1));
    }
  }
  reader.Take();
}

ScriptKey KeyOf(Reader& reader, int depth) {
  // Our scripts are a few levels deep; a deeper one is a broken script, not a reason
  // to run out of stack.
  if (depth > 32) Invalid(reader.Peek().line, u"keys nested too deeply");
  ScriptKey key;
  if (Is(reader.Peek(), u"NoRemove")) {
    key.removal = ScriptKey::Removal::NoRemove;
    reader.Take();
  } else if (Is(reader.Peek(), u"ForceRemove")) {
    key.removal = ScriptKey::Removal::ForceRemove;
    reader.Take();
  } else if (Is(reader.Peek(), u"Delete")) {
    key.removal = ScriptKey::Removal::Delete;
    reader.Take();
  }
  key.name = NameOf(reader);
  if (key.name.find(u'\\') != std::u16string::npos) {
    Invalid(reader.Peek().line, u"a key name with a backslash");
  }
  if (reader.Peek().kind == Token::Equals) {
    reader.Take();
    key.values.push_back(ValueOf(reader, u""));
  }
  if (reader.Peek().kind == Token::Open) BodyOf(reader, key, depth);
  return key;
}

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

[[noreturn]] void Failed(LSTATUS status, const std::u16string& what, const std::u16string& key) {
  throw outlook::ComError(HRESULT_FROM_WIN32(static_cast<DWORD>(status)),
                          u"The key " + key + u" cannot be " + what);
}

void DeleteTree(HKEY parent, const std::u16string& name, const std::u16string& path) {
  const LSTATUS status = RegDeleteTreeW(parent, Wide(name));
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Failed(status, u"removed", path);
}

void Register(HKEY parent, const ScriptKey& key, const std::u16string& parentPath) {
  const std::u16string path = parentPath + u"\\" + key.name;
  if (key.removal == ScriptKey::Removal::Delete || key.removal == ScriptKey::Removal::ForceRemove) {
    DeleteTree(parent, key.name, path);
    if (key.removal == ScriptKey::Removal::Delete) return;
  }
  Key opened;
  LSTATUS status = RegCreateKeyExW(parent, Wide(key.name), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                   nullptr, opened.Put(), nullptr);
  if (status != ERROR_SUCCESS) Failed(status, u"written", path);
  for (const auto& value : key.values) {
    if (value.type == REG_DWORD) {
      status = RegSetValueExW(opened.Get(), Wide(value.name), 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&value.number), sizeof value.number);
    } else {
      status = RegSetValueExW(opened.Get(), Wide(value.name), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(value.text.c_str()),
                              static_cast<DWORD>((value.text.size() + 1) * sizeof(char16_t)));
    }
    if (status != ERROR_SUCCESS) Failed(status, u"written", path);
  }
  for (const auto& child : key.keys) Register(opened.Get(), child, path);
}

void Unregister(HKEY parent, const ScriptKey& key, const std::u16string& parentPath) {
  const std::u16string path = parentPath + u"\\" + key.name;
  switch (key.removal) {
    case ScriptKey::Removal::Delete: return;
    case ScriptKey::Removal::Normal:
    case ScriptKey::Removal::ForceRemove: DeleteTree(parent, key.name, path); return;
    case ScriptKey::Removal::NoRemove: break;
  }
  Key opened;
  const LSTATUS status =
      RegOpenKeyExW(parent, Wide(key.name), 0, KEY_READ | KEY_WRITE, opened.Put());
  if (status == ERROR_FILE_NOT_FOUND) return;
  if (status != ERROR_SUCCESS) Failed(status, u"opened", path);
  for (const auto& value : key.values) {
    if (value.name.empty()) continue;
    const LSTATUS deleted = RegDeleteValueW(opened.Get(), Wide(value.name));
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
      Failed(deleted, u"changed", path);
  }
  for (const auto& child : key.keys) Unregister(opened.Get(), child, path);
}

Key OpenBase(const RegistryBase& base, bool create, const std::u16string& rootName) {
  Key opened;
  const LSTATUS status =
      create ? RegCreateKeyExW(base.key, Wide(base.path), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                               nullptr, opened.Put(), nullptr)
             : RegOpenKeyExW(base.key, Wide(base.path), 0, KEY_READ | KEY_WRITE, opened.Put());
  if (status == ERROR_FILE_NOT_FOUND && !create) return {};
  if (status != ERROR_SUCCESS) Failed(status, u"opened", rootName);
  return opened;
}

}  // namespace

std::vector<ScriptRoot> ParseRegistryScript(
    std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements) {
  Reader reader(script, replacements);
  std::vector<ScriptRoot> roots;
  while (reader.Peek().kind != Token::End) {
    const Token name = reader.Expect(Token::Word, u"a root key");
    ScriptKey root;
    root.name = name.text;
    // Validated here, so that a script with an unknown root writes nothing at all.
    SystemBase(root.name);
    BodyOf(reader, root, 0);
    if (!root.values.empty()) Invalid(name.line, u"a value on a root key");
    roots.push_back({root.name, std::move(root.keys)});
  }
  return roots;
}

RegistryBase SystemBase(std::u16string_view rootName) {
  const std::u16string name = AsciiLowerCase(rootName);
  if (name == u"hkcr" || name == u"hkey_classes_root") {
    return {HKEY_LOCAL_MACHINE, u"Software\\Classes"};
  }
  if (name == u"hkcu" || name == u"hkey_current_user") return {HKEY_CURRENT_USER, u""};
  if (name == u"hklm" || name == u"hkey_local_machine") return {HKEY_LOCAL_MACHINE, u""};
  throw outlook::ComError(E_INVALIDARG, u"The registration script names an unknown root key " +
                                            std::u16string(rootName));
}

void RegisterScript(const std::vector<ScriptRoot>& roots, BaseOf base) {
  for (const auto& root : roots) {
    const Key opened = OpenBase(base(root.name), true, root.name);
    for (const auto& key : root.keys) Register(opened.Get(), key, root.name);
  }
}

void UnregisterScript(const std::vector<ScriptRoot>& roots, BaseOf base) {
  for (const auto& root : roots) {
    const Key opened = OpenBase(base(root.name), false, root.name);
    if (!opened) continue;
    for (const auto& key : root.keys) Unregister(opened.Get(), key, root.name);
  }
}

}  // namespace mirelo::addin
