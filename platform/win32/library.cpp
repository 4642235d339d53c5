#include <windows.h>

#include <type_traits>

#include "platform/library.h"

namespace platform {
namespace {

HMODULE ThisModule() {
  HMODULE module = nullptr;
  // The address of this very function lies in the module that linked the platform in:
  // the add-in DLL inside Outlook, the program otherwise.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

std::filesystem::path ModuleDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(ThisModule(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::filesystem::path(buffer).parent_path();
}

Library Library::LoadBesideModule(const std::string& baseName) {
  return LoadFile(ModuleDirectory() / (baseName + Suffix()));
}

static_assert(std::is_same_v<LibraryTraits::Type, HMODULE>);

void LibraryTraits::Close(Type library) noexcept { FreeLibrary(library); }

Library Library::LoadFile(const std::filesystem::path& file) {
  // The altered search path lets the library find its own dependencies beside it.
  return Library(LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* Library::Symbol(const char* name) const {
  if (!library_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(library_.Get(), name));
}

const char* Library::Suffix() { return ".dll"; }

}  // namespace platform
