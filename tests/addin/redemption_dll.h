#pragma once

#include <windows.h>

#include "platform/library.h"

namespace mirelo::test {

// The Redemption stand-in as regsvr32 sees it: the DLL beside the tests, loaded for
// as long as this object lives, and its exported entry points.
class RedemptionDll {
 public:
  RedemptionDll();

  bool IsLoaded() const { return library_.IsLoaded(); }
  HRESULT Register() const;
  HRESULT Unregister() const;
  // S_OK once every object and class object it made is released.
  HRESULT CanUnloadNow() const;

 private:
  HRESULT Call(const char* entryPoint) const;
  platform::Library library_;
};

}  // namespace mirelo::test
