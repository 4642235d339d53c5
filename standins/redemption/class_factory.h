#pragma once

#include <windows.h>
#include <unknwn.h>

#include "platform/win32/com_ptr.h"

namespace mirelo::redemption_standin {

// What a class factory makes: a new object, as IUnknown, with one reference.
using MakeObject = platform::ComPtr<IUnknown> (*)();

// The class object DllGetClassObject hands out for one of our classes.
platform::ComPtr<IClassFactory> MakeClassFactory(MakeObject make);

}  // namespace mirelo::redemption_standin
