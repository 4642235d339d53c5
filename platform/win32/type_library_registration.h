#pragma once

#include <windows.h>
#include <oaidl.h>

#include <filesystem>

namespace platform {

// A COM server's type library in the registry (TypeLib, and Interface for each of its
// interfaces), pointing at `file`, the server that carries the library as a resource.
HRESULT RegisterTypeLibrary(ITypeLib& library, const std::filesystem::path& file) noexcept;
// Removes what RegisterTypeLibrary wrote. A library that is not registered (any more)
// is no failure: UnRegisterTypeLib itself fails then, with a status that differs
// between systems.
HRESULT UnregisterTypeLibrary(ITypeLib& library) noexcept;

}  // namespace platform
