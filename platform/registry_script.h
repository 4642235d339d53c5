#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A registration script in the form ATL's registrar reads ("REGISTRY" resources):
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {…} = s 'Connect Class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Apartment'
//         }
//       }
//     }
//   }
//
// A key is a bare word or a quoted text, with an optional default value (= s 'text'
// or = d number), named values (val Name = …) and sub-keys in braces. NoRemove keeps
// a key on unregistration, ForceRemove deletes it before it is written again, Delete
// deletes it on registration. Quoted texts double a "'" inside. A brace that opens
// or closes a block stands apart; "{" before a name belongs to it, as in a class id.
//
// `%NAME%` inside a word or a quoted text is replaced by the caller's value after the
// script has been split into them, so a value (a DLL's path with a "'" in it) can
// never change the script's structure. "%%" is one "%"; an unknown name makes the
// script invalid. Only the reading is portable; writing the keys is the Windows
// registrar's business.
struct RegistryScriptValue {
  enum class Type { Text, Number };
  std::u16string name;  // empty: the key's default value
  Type type = Type::Text;
  std::u16string text;
  uint32_t number = 0;

  bool operator==(const RegistryScriptValue&) const = default;
};

struct RegistryScriptKey {
  enum class Removal { Normal, NoRemove, ForceRemove, Delete };
  std::u16string name;
  Removal removal = Removal::Normal;
  std::vector<RegistryScriptValue> values;
  std::vector<RegistryScriptKey> keys;

  bool operator==(const RegistryScriptKey&) const = default;
};

// One root of the script ("HKCR", "HKCU", "HKLM" or their long names) and its keys.
struct RegistryScriptRoot {
  std::u16string name;
  std::vector<RegistryScriptKey> keys;

  bool operator==(const RegistryScriptRoot&) const = default;
};

// Keys nest at most this deep below a root; a deeper script is refused rather than
// read at the cost of the stack.
inline constexpr int kRegistryScriptMaxDepth = 32;

// Why a script was refused, with the line of the first fault.
class RegistryScriptError : public std::runtime_error {
 public:
  explicit RegistryScriptError(std::u16string text);
  const std::u16string& Text() const noexcept { return text_; }

 private:
  std::u16string text_;
};

// Throws RegistryScriptError for a script that is not well formed or names a root
// other than the three above.
std::vector<RegistryScriptRoot> ParseRegistryScript(
    std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements);

}  // namespace platform
