/*
 * Loads the DLL from the tests' own directory and calls its exported registration and unload entry
 * points by name.
 */
#include "tests/addin/redemption_dll.h"

namespace mirelo::test {

RedemptionDll::RedemptionDll()
    : library_(platform::Library::LoadBesideModule("MireloRedemption")) {}

HRESULT RedemptionDll::Register() const { return Call("DllRegisterServer"); }
HRESULT RedemptionDll::Unregister() const { return Call("DllUnregisterServer"); }
HRESULT RedemptionDll::CanUnloadNow() const { return Call("DllCanUnloadNow"); }

HRESULT RedemptionDll::Call(const char* entryPoint) const {
  using EntryPoint = HRESULT(STDAPICALLTYPE*)();
  const auto function = reinterpret_cast<EntryPoint>(library_.Symbol(entryPoint));
  // A missing export gives E_NOTIMPL, so the calling assertion fails instead of the process
  // crashing.
  return function ? function() : E_NOTIMPL;
}

}  // namespace mirelo::test
