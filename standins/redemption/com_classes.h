#pragma once

#include <windows.h>

#include <array>

#include "platform/win32/com_class_factory.h"

namespace mirelo::redemption_standin {

// One class the DLL serves: what DllGetClassObject hands out and what
// DllRegisterServer writes for it.
struct ComClass {
  const CLSID& clsid;
  const wchar_t* progId;
  const wchar_t* description;
  platform::CreateComObject create;
};

const std::array<ComClass, 2>& ComClasses();

}  // namespace mirelo::redemption_standin
