#pragma once

#include <windows.h>
#include <oaidl.h>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/dispatch_object_of.h"
#include "standins/outlook/module_state.h"
#include "standins/outlook/type_library.h"

namespace mirelo::outlook_standin {

// The Outlook stand-in's objects know nothing of the process they live in: a server
// hosts them as they are, and ModuleState tells it when the last one is gone.
struct OutlookModule {
  static void ObjectCreated() noexcept { ModuleState::ObjectCreated(); }
  static void ObjectDestroyed() noexcept { ModuleState::ObjectDestroyed(); }
  static void NameLookedUp() noexcept { ModuleState::NameLookedUp(); }
  static platform::ComPtr<ITypeInfo> TypeInfoOf(REFIID iid) {
    return outlook_standin::TypeInfoOf(iid);
  }
};

template <typename Interface, typename... Others>
using DispatchObject = standins::DispatchObjectOf<Interface, OutlookModule, Others...>;

}  // namespace mirelo::outlook_standin
