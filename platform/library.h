#pragma once

#include <filesystem>
#include <string>

#include "platform/unique_handle.h"

#ifdef _WIN32
struct HINSTANCE__;  // <windows.h>'s HMODULE is HINSTANCE__*; this header stays free of it
#endif

namespace platform {

// The folder of the module (program or DLL) this code is linked into: data files and
// companion libraries are looked up there, never on the search path.
std::filesystem::path ModuleDirectory();

struct LibraryTraits {
#ifdef _WIN32
  using Type = HINSTANCE__*;  // from LoadLibraryEx
#else
  using Type = void*;  // from dlopen
#endif
  static constexpr Type Empty() noexcept { return nullptr; }
  static void Close(Type library) noexcept;
};

// A dynamically loaded library, unloaded when its one owner unloads it or goes away.
class Library {
 public:
  Library() = default;

  // Loads `baseName` plus the platform's library suffix (".dll", ".so") from
  // ModuleDirectory(). Returns an unloaded Library when that fails: the callers
  // work without the library whatever the reason, so none is reported.
  static Library LoadBesideModule(const std::string& baseName);
  static Library LoadFile(const std::filesystem::path& file);

  bool IsLoaded() const { return static_cast<bool>(library_); }
  void Unload() { library_.Reset(); }

  // The export `name`, or null when the library lacks it or is not loaded.
  void* Symbol(const char* name) const;

  static const char* Suffix();

 private:
  explicit Library(LibraryTraits::Type library) : library_(library) {}
  UniqueHandle<LibraryTraits> library_;
};

}  // namespace platform
