#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string_view>

#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

// The Outlook major version in a Version text ("14.0.4760.1000" is 14): the decimal
// number before the first "."; 0 when the text is empty, has no ".", or does not
// begin with a number that fits.
int32_t OutlookVersionOf(std::u16string_view versionText);

// The Outlook application of the process, as OnConnection found it, for
// GetOutlookVersion. Clearing it also forgets the version read from it.
void SetOutlookApplication(platform::ComPtr<IDispatch> application);
void ClearOutlookApplication() noexcept;
bool HasOutlookApplication() noexcept;

// 9 for Outlook 2000 up to 14 for Outlook 2010: read from the application's Version
// once and kept while the application is set; 0 without one. A failing read throws
// ComError.
int32_t GetOutlookVersion();

}  // namespace mirelo::addin
