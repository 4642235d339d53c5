#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>

#include "engine/core/outlook/application.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

// The engines' Outlook seam over any object that answers as Outlook's application:
// real Outlook inside its process or out of it, or our stand-in. Every call goes
// through IDispatch by member name. Throws ComError when `application` is not one.
std::shared_ptr<outlook::Application> LateBoundApplication(platform::ComPtr<IUnknown> application);

}  // namespace mirelo::addin
