#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_script.h"

namespace mirelo::addin {

// The add-in's registrar: applies a registration script (platform/registry_script.h)
// to the registry and takes it away again.

// Reads the script; a refused one throws ComError (E_INVALIDARG) with the place of
// the first fault.
std::vector<platform::RegistryScriptRoot> ParseRegistryScript(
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
void RegisterScript(const std::vector<platform::RegistryScriptRoot>& roots,
                    BaseOf base = SystemBase);
// Removes what RegisterScript wrote: each key but a NoRemove one with all below it,
// and of a NoRemove key only the named values and sub-keys the script lists. What is
// already gone is no failure.
void UnregisterScript(const std::vector<platform::RegistryScriptRoot>& roots,
                      BaseOf base = SystemBase);

}  // namespace mirelo::addin
