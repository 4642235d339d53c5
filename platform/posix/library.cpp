#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/library.h"

namespace platform {
namespace {

std::filesystem::path ProgramPath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace

std::filesystem::path ModuleDirectory() {
  Dl_info info{};
  // The address of this very function lies in the module that linked the platform in.
  if (dladdr(reinterpret_cast<void*>(&ModuleDirectory), &info) != 0 && info.dli_fname) {
    // The main program's entry may carry argv[0] as typed (relative, or a bare name);
    // /proc knows its real path.
    std::filesystem::path module(info.dli_fname);
    std::error_code error;
    const auto program = ProgramPath();
    if (module.is_absolute() && !std::filesystem::equivalent(module, program, error)) {
      return module.parent_path();
    }
    return program.parent_path();
  }
  return ProgramPath().parent_path();
}

Library Library::LoadBesideModule(const std::string& baseName) {
  return LoadFile(ModuleDirectory() / (baseName + Suffix()));
}

void LibraryTraits::Close(Type library) noexcept { dlclose(library); }

Library Library::LoadFile(const std::filesystem::path& file) {
  return Library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* Library::Symbol(const char* name) const {
  return library_ ? dlsym(library_.Get(), name) : nullptr;
}

const char* Library::Suffix() { return ".so"; }

}  // namespace platform
