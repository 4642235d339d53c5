#pragma once

#include <windows.h>

#include <string>

#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {

// What a call into an Outlook that died or was ended answers: the process or its
// connection is gone, not the call refused. Such a status says so in the ComError
// that the seam throws for `member`, whichever step of the call met it.
bool IsDisconnected(HRESULT status);
outlook::ComError DisconnectedError(HRESULT status, const std::u16string& member);

}  // namespace mirelo::addin
