/*
 * Tests the built add-in DLL from the outside. It runs regsvr32 on the DLL and compares registry
 * snapshots taken before and after, and it loads the DLL to call its entry points directly. It
 * creates the class through its factory while watching DllCanUnloadNow as references come and go,
 * connects it to a test Outlook of two versions, and reads its type library and resources. Every
 * test enters a COM apartment first. The registration test writes to HKEY_CLASSES_ROOT and expects
 * the class not to be registered when it starts.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <map>
#include <string>

#include "addin/mirelo_h.h"
#include "platform/library.h"
#include "platform/win32/com_ptr.h"
#include "tests/addin/com_test_support.h"
#include "tests/addin/registry_dump.h"
#include "tests/addin/test_outlook.h"

// Mirelo.dll as regsvr32 and Outlook see it: its four entry points, its registration
// and its class.
namespace {

using mirelo::test::Dump;
using mirelo::test::GuidText;
using mirelo::test::Narrow;
using mirelo::test::Value;

// The add-in's type library identity: once registered, QueryPathOfRegTypeLib finds it as version
// 1.0, and LoadTypeLibEx must report this same GUID.
const GUID kLibrary = {
    0x398a90b3, 0xf49d, 0x46ca, {0x96, 0x54, 0x0f, 0x4a, 0x2d, 0xd8, 0xa5, 0x0b}};
// Snapshot dumps this key, and the registration test reads each expected value below it.
const std::wstring kClassKey = L"CLSID\\{80E875FF-7425-4F77-BB49-94F336F581F3}";

// The DLL beside the test's own module; the expected InprocServer32 value is this same path.
std::wstring DllFile() { return (platform::ModuleDirectory() / L"Mirelo.dll").wstring(); }

// What the add-in's registration may touch, Office's add-in interface included,
// which it must leave alone; and the names below CLSID, which must all stay.
std::map<std::wstring, std::wstring> Snapshot() {
  std::map<std::wstring, std::wstring> lines;
  for (const wchar_t* path : {L"Mirelo.Connect", L"Mirelo.Connect.1", kClassKey.c_str(),
                              L"TypeLib\\{398A90B3-F49D-46CA-9654-0F4A2DD8A50B}",
                              L"Interface\\{7B13DD83-5ADE-47D1-A928-DE2EC92F6342}",
                              L"Interface\\{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}"}) {
    Dump(path, lines);
  }
  // Beyond the listed keys, only the number of keys below CLSID is compared. Any key added or left
  // behind anywhere under CLSID changes that count, and a snapshot taken when CLSID cannot be
  // opened records 0.
  HKEY classes = nullptr;
  DWORD subKeys = 0;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) == ERROR_SUCCESS) {
    RegQueryInfoKeyW(classes, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(classes);
  }
  lines[L"CLSID (keys below)"] = std::to_wstring(subKeys);
  return lines;
}

// regsvr32 as an installer runs it: silent, its exit status the entry point's success.
DWORD Regsvr32(const std::wstring& options) {
  // The path is quoted so that a directory containing spaces still reaches regsvr32 as one
  // argument.
  std::wstring command = L"regsvr32.exe " + options + L" \"" + DllFile() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    // A process that cannot be started returns its Win32 error, which is never 0 and so fails
    // every caller's check for 0.
    return GetLastError();
  }
  // Waits at most a minute; a process still running after that reports STILL_ACTIVE (259), which
  // is also not 0.
  WaitForSingleObject(process.hProcess, 60000);
  // Starts at 1 so that a failing GetExitCodeProcess, which leaves it unchanged, does not read as
  // success.
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

class MireloDll {
 public:
  MireloDll() : library_(platform::Library::LoadBesideModule("Mirelo")) {}
  bool IsLoaded() const { return library_.IsLoaded(); }
  // Calls an entry point that takes no arguments, such as DllRegisterServer or DllCanUnloadNow; a
  // missing export gives E_NOTIMPL instead of a call through null.
  HRESULT Call(const char* entryPoint) const {
    using EntryPoint = HRESULT(STDAPICALLTYPE*)();
    const auto function = reinterpret_cast<EntryPoint>(library_.Symbol(entryPoint));
    return function ? function() : E_NOTIMPL;
  }
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const {
    using EntryPoint = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    const auto function = reinterpret_cast<EntryPoint>(library_.Symbol("DllGetClassObject"));
    return function ? function(clsid, iid, object) : E_NOTIMPL;
  }

 private:
  platform::Library library_;
};

TEST(MireloRegistration, Regsvr32RegistersAndUnregistersLeavingTheRegistryAsItWas) {
  mirelo::test::ComApartment apartment;
  const auto before = Snapshot();

  // Whole snapshots are compared. Registering must change them, registering again over an extra
  // subkey must give exactly the first registered state, and unregistering twice must return
  // exactly the snapshot from before.
  ASSERT_EQ(Regsvr32(L"/s"), 0u);
  const auto registered = Snapshot();
  EXPECT_NE(registered, before);
  // Values are compared as text, so the mixed-case CLSID and TypeLib strings must match exactly as
  // registration writes them.
  EXPECT_EQ(Narrow(Value(L"Mirelo.Connect.1", nullptr)), "Connect Class");
  EXPECT_EQ(Narrow(Value(L"Mirelo.Connect.1\\CLSID", nullptr)),
            "{80E875FF-7425-4f77-BB49-94F336F581F3}");
  EXPECT_EQ(Narrow(Value(L"Mirelo.Connect", nullptr)), "Connect Class");
  EXPECT_EQ(Narrow(Value(L"Mirelo.Connect\\CurVer", nullptr)), "Mirelo.Connect.1");
  EXPECT_EQ(Narrow(Value(kClassKey, nullptr)), "Connect Class");
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\ProgID", nullptr)), "Mirelo.Connect.1");
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\VersionIndependentProgID", nullptr)), "Mirelo.Connect");
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\Programmable", nullptr)), "(no value)");
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\InprocServer32", nullptr)), Narrow(DllFile()));
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\InprocServer32", L"ThreadingModel")), "Apartment");
  EXPECT_EQ(Narrow(Value(kClassKey + L"\\TypeLib", nullptr)),
            "{398A90B3-F49D-46ca-9654-0F4A2DD8A50B}");
  CLSID clsid{};
  // The version-independent ProgID must lead to the class the add-in's header declares for
  // Connect.
  ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Mirelo.Connect", &clsid));
  EXPECT_TRUE(IsEqualCLSID(clsid, __uuidof(Connect)));
  BSTR path = nullptr;
  // Finding a path for version 1.0 under locale 0 shows that the type library was registered along
  // with the class.
  ASSERT_HRESULT_SUCCEEDED(QueryPathOfRegTypeLib(kLibrary, 1, 0, 0, &path));
  SysFreeString(path);
  // Office's add-in interface is Office's: the add-in's library does not take it over.
  const std::wstring office = L"Interface\\{B65AD801-ABAF-11D0-BB8B-00A0C90F2744}";
  // Every line under Office's interface key after registration must have existed before, so
  // registration adds nothing there.
  for (const auto& [line, value] : registered) {
    if (line.rfind(office, 0) == 0) {
      EXPECT_EQ(before.count(line), 1u) << Narrow(line);
    }
  }

  // Registered again over a class key that something else grew: the key is rewritten.
  HKEY stale = nullptr;
  // Adds a subkey the add-in never writes. Because the snapshot after registering again must equal
  // the first registered one, registration has to remove this Stale key.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (kClassKey + L"\\Stale").c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &stale, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(stale);
  ASSERT_EQ(Regsvr32(L"/s"), 0u);
  EXPECT_EQ(Snapshot(), registered);

  ASSERT_EQ(Regsvr32(L"/u /s"), 0u);
  EXPECT_EQ(Snapshot(), before);
  // Unregistering what is not registered is no failure and changes nothing.
  EXPECT_EQ(Regsvr32(L"/u /s"), 0u);
  EXPECT_EQ(Snapshot(), before);
}

// DllRegisterServer and DllUnregisterServer must leave the calling thread's locale as they found
// it; German is set so that a switch to any other locale would show.
TEST(MireloRegistration, KeepsTheCallersThreadLocale) {
  mirelo::test::ComApartment apartment;
  MireloDll dll;
  ASSERT_TRUE(dll.IsLoaded());
  const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
  const LCID previous = GetThreadLocale();
  ASSERT_TRUE(SetThreadLocale(german));
  EXPECT_HRESULT_SUCCEEDED(dll.Call("DllRegisterServer"));
  EXPECT_EQ(GetThreadLocale(), german);
  EXPECT_HRESULT_SUCCEEDED(dll.Call("DllUnregisterServer"));
  EXPECT_EQ(GetThreadLocale(), german);
  // Restores the thread's original locale for the tests that follow on this thread.
  SetThreadLocale(previous);
}

TEST(MireloClass, IsMadeByItsClassFactoryAndKeepsTheDllLoaded) {
  mirelo::test::ComApartment apartment;
  MireloDll dll;
  ASSERT_TRUE(dll.IsLoaded());
  // With no factory or instance alive the DLL may unload; each outstanding factory or instance has
  // to turn this answer into S_FALSE.
  EXPECT_EQ(dll.Call("DllCanUnloadNow"), S_OK);
  {
    platform::ComPtr<IClassFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(
        dll.GetClassObject(__uuidof(Connect), IID_IClassFactory, factory.PutVoid()));
    EXPECT_EQ(dll.Call("DllCanUnloadNow"), S_FALSE);
    platform::ComPtr<IDTExtensibility2> addin;
    ASSERT_HRESULT_SUCCEEDED(
        factory->CreateInstance(nullptr, __uuidof(IDTExtensibility2), addin.PutVoid()));
    platform::ComPtr<IUnknown> aggregated;
    // A non-null outer unknown asks for aggregation, which the factory refuses.
    EXPECT_EQ(factory->CreateInstance(addin.Get(), IID_IUnknown, aggregated.PutVoid()),
              CLASS_E_NOAGGREGATION);
    // With the factory released, the live add-in instance alone keeps the DLL loaded.
    factory.Reset();
    EXPECT_EQ(dll.Call("DllCanUnloadNow"), S_FALSE);

    // Office calls the ribbon's callbacks by name, through the type library.
    platform::ComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(addin.QueryInterface(IID_IDispatch, dispatch));
    const wchar_t* names[] = {L"Button_OnAction",   L"Control_GetScreentip", L"Control_GetImage",
                              L"Control_GetLabel",  L"Control_GetVisible",   L"RibbonUI_OnLoad",
                              L"Control_GetEnabled"};
    // Starting from 0, each name's DISPID must be greater than the one before, so every id is
    // positive and the names resolve in the listed order.
    DISPID previous = 0;
    for (const wchar_t* name : names) {
      SCOPED_TRACE(Narrow(name));
      LPOLESTR asked = const_cast<LPOLESTR>(name);
      DISPID id = 0;
      ASSERT_HRESULT_SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, &asked, 1, 0, &id));
      // In the order the interface declares them.
      EXPECT_GT(id, previous);
      previous = id;
    }
    platform::ComPtr<IMirelo> mirelo;
    EXPECT_HRESULT_SUCCEEDED(addin.QueryInterface(__uuidof(IMirelo), mirelo));
    platform::ComPtr<ITypeInfo> info;
    ASSERT_HRESULT_SUCCEEDED(dispatch->GetTypeInfo(0, 0, info.Put()));
    TYPEATTR* attributes = nullptr;
    ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&attributes));
    EXPECT_TRUE(IsEqualIID(attributes->guid, __uuidof(IMirelo)));
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FHIDDEN);
    EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attributes);
  }
  // Leaving the scope released the add-in, its dispatch and IMirelo pointers and the type info, so
  // nothing holds the DLL any more.
  EXPECT_EQ(dll.Call("DllCanUnloadNow"), S_OK);
  platform::ComPtr<IClassFactory> none;
  // No class other than Connect has a factory.
  EXPECT_EQ(dll.GetClassObject(IID_IUnknown, IID_IClassFactory, none.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
}

// Outlook's start and a user's unloading, through the DLL as Outlook loads it with the
// support library beside it: a Connect that took the application holds references to
// it until it is disconnected, one that refused it holds none.
TEST(MireloClass, ConnectsThroughTheDllAndLetsGoWhenTheUserUnloadsIt) {
  mirelo::test::ComApartment apartment;
  MireloDll dll;
  ASSERT_TRUE(dll.IsLoaded());
  // Two host versions: 9.x is taken as an application, 8.5 is refused, and the expected reference
  // counts follow from that.
  for (const auto* version : {u"9.0.0.2711", u"8.5"}) {
    const bool active = version[0] == u'9';
    SCOPED_TRACE(active ? "version 9" : "version 8.5");
    const auto outlook = mirelo::test::MakeOutlook(version);
    // AddRef followed by Release returns the current count without changing it; this is the
    // baseline before the add-in connects.
    outlook->AddRef();
    const ULONG before = outlook->Release();
    {
      platform::ComPtr<IClassFactory> factory;
      ASSERT_HRESULT_SUCCEEDED(
          dll.GetClassObject(__uuidof(Connect), IID_IClassFactory, factory.PutVoid()));
      platform::ComPtr<IDTExtensibility2> addin;
      ASSERT_HRESULT_SUCCEEDED(
          factory->CreateInstance(nullptr, __uuidof(IDTExtensibility2), addin.PutVoid()));
      EXPECT_HRESULT_SUCCEEDED(
          addin->OnConnection(outlook.Get(), ext_cm_Startup, nullptr, nullptr));
      EXPECT_HRESULT_SUCCEEDED(addin->OnStartupComplete(nullptr));
      outlook->AddRef();
      // Only an add-in that took the application holds extra references while it is connected.
      EXPECT_EQ(outlook->Release() > before, active);
      EXPECT_HRESULT_SUCCEEDED(addin->OnDisconnection(ext_dm_UserClosed, nullptr));
      outlook->AddRef();
      // After a user's unload the count is back at the baseline for both versions.
      EXPECT_EQ(outlook->Release(), before);
    }
    // All COM pointers were released at the end of the scope, so the DLL can unload before the
    // next version runs.
    EXPECT_EQ(dll.Call("DllCanUnloadNow"), S_OK);
  }
}

TEST(MireloTypeLibrary, IsEnglishAndDescribesTheClass) {
  mirelo::test::ComApartment apartment;
  platform::ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library from the DLL's resource without registering it, so this test
  // leaves the registry alone.
  ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(DllFile().c_str(), REGKIND_NONE, library.Put()));
  TLIBATTR* attributes = nullptr;
  ASSERT_HRESULT_SUCCEEDED(library->GetLibAttr(&attributes));
  EXPECT_TRUE(IsEqualGUID(attributes->guid, kLibrary));
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  library->ReleaseTLibAttr(attributes);
  BSTR name = nullptr;
  BSTR help = nullptr;
  ASSERT_HRESULT_SUCCEEDED(library->GetDocumentation(-1, &name, &help, nullptr, nullptr));
  EXPECT_EQ(Narrow(name), "MireloLib");
  EXPECT_EQ(Narrow(help), "Mirelo 1.0 Type Library");
  SysFreeString(name);
  SysFreeString(help);
  platform::ComPtr<ITypeInfo> office;
  // Office's IDTExtensibility2 must not be described in the add-in's own library.
  EXPECT_HRESULT_FAILED(library->GetTypeInfoOfGuid(__uuidof(IDTExtensibility2), office.Put()));
  // The resource itself is TYPELIB 1 in US English.
  const HMODULE module = LoadLibraryExW(DllFile().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // The DLL was loaded as a data file, so only its resources are searched and none of its code
  // runs.
  ASSERT_NE(module, nullptr);
  EXPECT_NE(FindResourceExW(module, L"TYPELIB", MAKEINTRESOURCEW(1),
                            MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)),
            nullptr);
  // The REGISTRY resource 101 must be present as well.
  EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(101), L"REGISTRY"), nullptr);
  FreeLibrary(module);
}

}  // namespace
