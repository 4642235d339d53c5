#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace mirelo::test {

// A class id or interface id as the registry spells it, "{...}".
std::wstring GuidText(const GUID& guid);

// Every value below `path` of HKEY_CLASSES_ROOT, one line each, sorted by key: a key
// that does not exist has no lines. Two snapshots compare as registry exports do.
void Dump(const std::wstring& path, std::map<std::wstring, std::wstring>& lines);

// The text of one value of HKEY_CLASSES_ROOT, or "(no key)", "(no value)".
std::wstring Value(const std::wstring& path, const wchar_t* name);

std::string Narrow(const std::wstring& text);

}  // namespace mirelo::test
