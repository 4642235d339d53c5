#pragma once

#include <windows.h>

#include <string>

namespace mirelo::outlook_server {

// The stand-in's own class; only the ProgID is Outlook's. Unregistering thus never
// touches the class of an Outlook that might share the registry, and leaves the
// ProgID alone when it names another class.
// {7C1E6A52-3B0D-4F8E-A5D4-2C9B1E0F6A37}
inline constexpr CLSID kClsidOutlookStandIn = {
    0x7c1e6a52, 0x3b0d, 0x4f8e, {0xa5, 0xd4, 0x2c, 0x9b, 0x1e, 0x0f, 0x6a, 0x37}};
inline constexpr const wchar_t* kProgId = L"Outlook.Application";

// Registers the program for "Outlook.Application" (LocalServer32 with
// `startOptions` after its path, the ProgID both ways) and its type library, whose
// dual interfaces the universal marshaler then carries between processes. Under
// HKEY_CLASSES_ROOT: the stand-in lives only in a Wine prefix of its own. Refuses
// (std::runtime_error) when the ProgID names another class, a real Outlook's; throws
// std::system_error naming the key that could not be written.
void RegisterServer(const std::wstring& startOptions);

// Removes what RegisterServer wrote; what is already gone is no failure.
void UnregisterServer();

}  // namespace mirelo::outlook_server
