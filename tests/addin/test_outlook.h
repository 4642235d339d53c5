#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/win32/com_ptr.h"

namespace mirelo::test {

// Outlook's application as the Outlook stand-in's COM objects show it, in this
// process, reporting `version`, with an active explorer window or without one.
platform::ComPtr<IDispatch> MakeOutlook(const std::u16string& version, bool withExplorer = false);
// An explorer window's object, as NewExplorer passes it.
platform::ComPtr<IDispatch> MakeExplorerObject();

}  // namespace mirelo::test
