#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/dispatch_object_of.h"
#include "standins/redemption/module.h"
#include "standins/redemption/type_library.h"

namespace mirelo::redemption_standin {

// The DLL's objects keep it loaded while they live.
struct RedemptionModule {
  static void ObjectCreated() noexcept { Module::ObjectCreated(); }
  static void ObjectDestroyed() noexcept { Module::ObjectDestroyed(); }
  static void NameLookedUp() noexcept {}
  static platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
    return redemption_standin::TypeInfoOf(iid);
  }
};

template <typename Interface>
using DispatchObject = standins::DispatchObjectOf<Interface, RedemptionModule>;

}  // namespace mirelo::redemption_standin
