#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo::addin {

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
// `%NAME%` inside a quoted text is replaced by the caller's value after the script
// has been read, so a value (a DLL's path with a "'" in it) can never change the
// script's structure. "%%" is one "%"; an unknown name makes the script invalid.
struct ScriptValue {
  std::u16string name;  // empty: the key's default value
  DWORD type = REG_SZ;  // REG_SZ or REG_DWORD
  std::u16string text;
  DWORD number = 0;
};

struct ScriptKey {
  enum class Removal { Normal, NoRemove, ForceRemove, Delete };
  std::u16string name;
  Removal removal = Removal::Normal;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> keys;
};

// One root of the script ("HKCR", "HKCU", "HKLM" and their long names) and its keys.
struct ScriptRoot {
  std::u16string name;
  std::vector<ScriptKey> keys;
};

// Throws ComError (E_INVALIDARG) with the place of the first fault.
std::vector<ScriptRoot> ParseRegistryScript(
    std::u16string_view script, const std::map<std::u16string, std::u16string>& replacements);

// Where a root of the script lands: a key of the registry and a path below it.
struct RegistryBase {
  HKEY key;
  std::u16string path;
};
// The usual places: HKCR as regsvr32 writes it (the machine's classes), HKCU, HKLM.
RegistryBase SystemBase(std::u16string_view rootName);

using BaseOf = RegistryBase (*)(std::u16string_view rootName);

// Writes the script's keys and values. Throws ComError when a key cannot be written.
void RegisterScript(const std::vector<ScriptRoot>& roots, BaseOf base = SystemBase);
// Removes what RegisterScript wrote: each key but a NoRemove one with all below it,
// and of a NoRemove key only the named values and sub-keys the script lists. What is
// already gone is no failure.
void UnregisterScript(const std::vector<ScriptRoot>& roots, BaseOf base = SystemBase);

}  // namespace mirelo::addin
