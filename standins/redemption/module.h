#pragma once

#include <windows.h>

#include <filesystem>

namespace mirelo::redemption_standin {

// What the DLL knows of itself: its own file, and whether anything still needs it
// loaded (live objects and class-factory locks), which DllCanUnloadNow answers.
class Module {
 public:
  static void SetHandle(HINSTANCE module) noexcept;
  // The DLL's path, as regsvr32 or LoadLibrary found it.
  static std::filesystem::path File();

  static void ObjectCreated() noexcept;
  static void ObjectDestroyed() noexcept;
  static void Lock(bool lock) noexcept;
  static bool InUse() noexcept;
};

}  // namespace mirelo::redemption_standin
