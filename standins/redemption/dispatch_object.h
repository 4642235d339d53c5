/*
 * Binds the shared dispatch-object template to this DLL. RedemptionModule supplies the hooks it
 * calls, counting objects through ComModule so the DLL stays loaded, and taking type information
 * from the Redemption type library.
 */
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_module.h"
#include "platform/win32/com_ptr.h"
#include "standins/outlook/dispatch_object_of.h"
#include "standins/redemption/type_library.h"

namespace mirelo::redemption_standin {

// The DLL's objects keep it loaded while they live.
struct RedemptionModule {
  static void ObjectCreated() noexcept { platform::ComModule::ObjectCreated(); }
  static void ObjectDestroyed() noexcept { platform::ComModule::ObjectDestroyed(); }
  static void NameLookedUp() noexcept {}
  static platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
    return redemption_standin::TypeInfoOf(iid);
  }
};

template <typename Interface>
using DispatchObject = standins::DispatchObjectOf<Interface, RedemptionModule>;

}  // namespace mirelo::redemption_standin
