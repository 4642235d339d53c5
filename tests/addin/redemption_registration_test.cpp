/*
 * Checks that the DLL's registration writes the keys that COM creation and the marshaler need, and
 * that unregistering restores the registry as it was. Snapshot dumps the ProgID keys and every key
 * named by the type library, which is loaded from the DLL without being registered. The registry
 * is then compared before registration, after it, after a second registration, and after each of
 * two unregistrations. Last, with nothing registered, the add-in's late-bound factory must return
 * null objects.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "addin/late_bound_redemption_factory.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/redemption_factory.h"
#include "engine/core/outlook/safe_appointment_item.h"
#include "platform/library.h"
#include "platform/unique_handle.h"
#include "platform/utf.h"
#include "platform/win32/com_ptr.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/redemption_dll.h"
#include "tests/addin/registry_dump.h"

// What regsvr32 does with the Redemption stand-in, and what it undoes.
namespace {

using mirelo::test::Dump;
using mirelo::test::GuidText;
using mirelo::test::Narrow;
using mirelo::test::RedemptionDll;
using mirelo::test::Value;

// Every key the registration may touch: the ProgIDs and whatever the DLL's own type
// library names (the library, its interfaces, its classes).
std::map<std::wstring, std::wstring> Snapshot(ITypeLib& library) {
  // Keyed by registry path, so comparing two snapshots compares everything Dump recorded under
  // every path.
  std::map<std::wstring, std::wstring> lines;
  Dump(L"Redemption.SafeAppointmentItem", lines);
  Dump(L"Redemption.MapiUtils", lines);
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(library.GetLibAttr(&attributes))) {
    Dump(L"TypeLib\\" + GuidText(attributes->guid), lines);
    library.ReleaseTLibAttr(attributes);
  }
  for (UINT i = 0; i < library.GetTypeInfoCount(); ++i) {
    platform::ComPtr<ITypeInfo> info;
    TYPEATTR* type = nullptr;
    // A type that cannot be read is skipped rather than failing the snapshot, which still covers
    // the rest.
    if (FAILED(library.GetTypeInfo(i, info.Put())) || FAILED(info->GetTypeAttr(&type))) continue;
    // Coclasses are looked for under CLSID, and every other kind of type under Interface.
    Dump((type->typekind == TKIND_COCLASS ? L"CLSID\\" : L"Interface\\") + GuidText(type->guid),
         lines);
    info->ReleaseTypeAttr(type);
  }
  return lines;
}

TEST(RedemptionRegistration, RegistersBothClassesAndLeavesNothingBehind) {
  mirelo::test::ComApartment apartment;
  RedemptionDll dll;
  ASSERT_TRUE(dll.IsLoaded());
  const std::wstring dllFile = (platform::ModuleDirectory() / L"MireloRedemption.dll").wstring();
  platform::ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it, so the first snapshot comes from an
  // untouched registry.
  ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(dllFile.c_str(), REGKIND_NONE, library.Put()));
  const auto before = Snapshot(*library.Get());

  ASSERT_HRESULT_SUCCEEDED(dll.Register());
  const auto registered = Snapshot(*library.Get());
  EXPECT_NE(registered, before);
  for (const wchar_t* progId : {L"Redemption.SafeAppointmentItem", L"Redemption.MapiUtils"}) {
    SCOPED_TRACE(Narrow(progId));
    CLSID clsid;
    ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(progId, &clsid));
    const std::wstring key = L"CLSID\\" + GuidText(clsid);
    EXPECT_EQ(Narrow(Value(key + L"\\ProgID", nullptr)), Narrow(progId));
    EXPECT_EQ(Narrow(Value(key + L"\\InprocServer32", L"ThreadingModel")), "Apartment");
    EXPECT_EQ(Narrow(Value(key + L"\\InprocServer32", nullptr)), Narrow(dllFile));
  }
  // The marshaler finds the private interface, and Redemption's, through the library.
  for (const wchar_t* iid :
       {L"{011AE3AD-D9CF-4F4D-A92C-B4CD5806027E}", L"{35EFAD55-134A-47BF-912A-44A9D9FD556F}",
        L"{D45B0772-5801-4E61-9CBA-84120557A4D7}"}) {
    SCOPED_TRACE(Narrow(iid));
    // Each of the three interfaces must have the same ProxyStubClsid32 value; without it, the
    // marshaler could not carry them between apartments.
    EXPECT_EQ(Narrow(Value(std::wstring(L"Interface\\") + iid + L"\\ProxyStubClsid32", nullptr)),
              "{00020424-0000-0000-C000-000000000046}");
  }
  // Registering twice changes nothing.
  ASSERT_HRESULT_SUCCEEDED(dll.Register());
  // Compared with the first registration, so a second run that added or changed any key would
  // show.
  EXPECT_EQ(Snapshot(*library.Get()), registered);

  ASSERT_HRESULT_SUCCEEDED(dll.Unregister());
  EXPECT_EQ(Snapshot(*library.Get()), before);
  // Unregistering what is not registered is no failure.
  EXPECT_HRESULT_SUCCEEDED(dll.Unregister());
  EXPECT_EQ(Snapshot(*library.Get()), before);

  // Without the registration the add-in gets nothing to call, and keeps null.
  CLSID clsid;
  EXPECT_HRESULT_FAILED(CLSIDFromProgID(L"Redemption.SafeAppointmentItem", &clsid));
  // Neither call may throw, because an exception would fail the test; a missing ProgID has to come
  // back as null.
  const auto factory = mirelo::addin::MakeLateBoundRedemptionFactory();
  EXPECT_EQ(factory->CreateSafeAppointmentItem(), nullptr);
  EXPECT_EQ(factory->CreateMapiUtils(), nullptr);
}

}  // namespace
