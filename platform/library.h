#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The folder of the module (program or DLL) this code is linked into: data files and
// companion libraries are looked up there, never on the search path.
std::filesystem::path ModuleDirectory();

// A dynamically loaded library, unloaded when the last copy goes away.
class Library {
 public:
  Library() = default;

  // Loads `baseName` plus the platform's library suffix (".dll", ".so") from
  // ModuleDirectory(). Returns an unloaded Library when that fails.
  static Library LoadBesideModule(const std::string& baseName);
  static Library LoadFile(const std::filesystem::path& file);

  bool IsLoaded() const { return handle_ != nullptr; }
  void Unload() { handle_.reset(); }

  // The export `name`, or null when the library lacks it or is not loaded.
  void* Symbol(const char* name) const;

  static const char* Suffix();

 private:
  explicit Library(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  std::shared_ptr<void> handle_;
};

}  // namespace platform
