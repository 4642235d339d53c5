// A COM add-in for the host's tests: it records what the host calls and which
// events reach it, so that a test can compare the order with Outlook's.

#include "tests/addin/test_addin/test_addin.h"

#include <windows.h>
#include <objbase.h>
#include <ocidl.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/outlook_h.h"

namespace {

using platform::ComPtr;

std::atomic<long> liveObjects{0};

void Record(const std::string& line) {
  const DWORD size = GetEnvironmentVariableW(mirelo::test::kRecordVariable, nullptr, 0);
  if (size == 0) return;
  std::wstring file(size, L'\0');
  file.resize(GetEnvironmentVariableW(mirelo::test::kRecordVariable, file.data(), size));
  std::ofstream(file.c_str(), std::ios::app | std::ios::binary) << line << '\n';
}

// The shared reference counting of the add-in's objects.
template <typename Interface>
class Object : public Interface {
 public:
  Object() { ++liveObjects; }
  virtual ~Object() { --liveObjects; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  HRESULT Answer(REFIID iid, std::initializer_list<IID> known, void** object) {
    if (!object) return E_POINTER;
    for (const IID& one : known) {
      if (IsEqualIID(iid, one)) {
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
      }
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 private:
  std::atomic<long> references_{1};
};

// IDispatch that the host calls only by dispatch id: no type information.
template <typename Interface>
class Dispatch : public Object<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
};

// An event sink: records the events it knows by name and answers `status`.
class Sink : public Dispatch<IDispatch> {
 public:
  Sink(IID events, std::vector<std::pair<DISPID, std::string>> names)
      : events_(events), names_(std::move(names)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, {IID_IUnknown, IID_IDispatch, events_}, object);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    for (const auto& [known, name] : names_) {
      if (known == id) Record(name);
    }
    return S_OK;
  }

 private:
  IID events_;
  std::vector<std::pair<DISPID, std::string>> names_;
};

// An advised sink, unadvised when it goes.
class Connection {
 public:
  Connection(IUnknown* source, IID events, std::vector<std::pair<DISPID, std::string>> names) {
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()))) return;
    if (FAILED(container->FindConnectionPoint(events, point_.Put()))) return;
    auto sink =
        ComPtr<IDispatch>::Attach(std::make_unique<Sink>(events, std::move(names)).release());
    if (FAILED(point_->Advise(sink.Get(), &cookie_))) point_.Reset();
  }
  ~Connection() {
    if (point_) point_->Unadvise(cookie_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

class Connect : public Dispatch<IDTExtensibility2> {
 public:
  explicit Connect(bool refuse) : refuse_(refuse) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, {IID_IUnknown, IID_IDispatch, __uuidof(IDTExtensibility2)}, object);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch*,
                                         SAFEARRAY**) override {
    if (refuse_) {
      Record("Refused");
      return E_FAIL;
    }
    Record("OnConnection " + std::to_string(static_cast<int>(mode)));
    application_ = ComPtr<IDispatch>::Share(application);
    applicationEvents_ =
        std::make_unique<Connection>(application, __uuidof(::ApplicationEvents),
                                     std::vector<std::pair<DISPID, std::string>>{{0xF007, "Quit"}});
    ComPtr<_Application> outlook;
    ComPtr<_Explorers> explorers;
    if (SUCCEEDED(application->QueryInterface(__uuidof(_Application), outlook.PutVoid())) &&
        SUCCEEDED(outlook->get_Explorers(explorers.Put()))) {
      explorersEvents_ = std::make_unique<Connection>(
          explorers.Get(), __uuidof(::ExplorersEvents),
          std::vector<std::pair<DISPID, std::string>>{{0xF001, "NewExplorer"}});
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode mode, SAFEARRAY**) override {
    Record("OnDisconnection " + std::to_string(static_cast<int>(mode)));
    explorersEvents_.reset();
    applicationEvents_.reset();
    application_.Reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY**) override {
    Record("OnAddInsUpdate");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY**) override {
    Record("OnStartupComplete");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY**) override {
    Record("OnBeginShutdown");
    return S_OK;
  }

 private:
  bool refuse_;
  ComPtr<IDispatch> application_;
  std::unique_ptr<Connection> applicationEvents_;
  std::unique_ptr<Connection> explorersEvents_;
};

class Factory : public Object<IClassFactory> {
 public:
  explicit Factory(bool refuse) : refuse_(refuse) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return Answer(iid, {IID_IUnknown, IID_IClassFactory}, object);
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      auto connect =
          ComPtr<IDTExtensibility2>::Attach(std::make_unique<Connect>(refuse_).release());
      return connect->QueryInterface(iid, object);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    liveObjects += lock ? 1 : -1;
    return S_OK;
  }

 private:
  bool refuse_;
};

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  bool refuse = false;
  if (IsEqualCLSID(clsid, mirelo::test::kFailingAddinClsid)) {
    refuse = true;
  } else if (!IsEqualCLSID(clsid, mirelo::test::kTestAddinClsid)) {
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  try {
    auto factory = ComPtr<IClassFactory>::Attach(std::make_unique<Factory>(refuse).release());
    return factory->QueryInterface(iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjects == 0 ? S_OK : S_FALSE; }

// The tests register the classes themselves, in their own prefix.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() { return E_NOTIMPL; }
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() { return E_NOTIMPL; }
