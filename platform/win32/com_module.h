#pragma once

#include <windows.h>

#include <filesystem>

namespace platform {

// What an in-process COM server knows of itself: its own file, and whether anything
// still needs it loaded (live objects and class-factory locks), which DllCanUnloadNow
// answers. The state is the DLL's own: each DLL links this library in and keeps a copy.
class ComModule {
 public:
  // From DllMain on process attach.
  static void SetHandle(HINSTANCE module) noexcept;
  static HINSTANCE Handle() noexcept;
  // The DLL's path, as regsvr32 or LoadLibrary found it; empty before SetHandle.
  static std::filesystem::path File();

  static void ObjectCreated() noexcept;
  static void ObjectDestroyed() noexcept;
  static void Lock(bool lock) noexcept;
  static bool InUse() noexcept;
};

}  // namespace platform
