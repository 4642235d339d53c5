#include "addin/connect.h"

#include <commctrl.h>

#include <utility>

#include "addin/addin_lang.h"
#include "addin/late_bound.h"
#include "addin/late_bound_outlook.h"
#include "addin/lib_tavrin_init_record.h"
#include "addin/outlook_ids.h"
#include "addin/outlook_version.h"
#include "addin/variant_values.h"
#include "engine/core/exception_guard.h"
#include "engine/core/log.h"
#include "engine/core/supported_encodings_list.h"
#include "engine/core/system_user_interface.h"
#include "platform/win32/com_module.h"
#include "platform/win32/module_type_library.h"
#include "ui/lang_selection.h"

namespace mirelo::addin {
namespace {

LumoCharConverter* publishedConverter = nullptr;

// What an AddRef and Release pair reports: the object's count of references, which
// no call of ours may change behind our back.
ULONG ReferenceCount(IUnknown& object) {
  object.AddRef();
  return object.Release();
}

template <typename Out>
HRESULT NotYet(Out* out) {
  if (!out) return E_POINTER;
  *out = Out{};
  return E_NOTIMPL;
}

}  // namespace

LumoCharConverter* CharConverter() noexcept { return publishedConverter; }

platform::ComPtr<CConnect> CConnect::Create(CLibTavrin& support) { return Make<CConnect>(support); }

CConnect::CConnect(CLibTavrin& support) : support_(support) {}

CConnect::~CConnect() {
  // Outlook releases an add-in that it never told of its end (a failed start, a
  // user who unloads it): whatever the connection still holds goes now.
  OnQuit();
  BeginShutdown();
}

HRESULT CConnect::TypeInfo(platform::ComPtr<ITypeInfo>& info) noexcept {
  // Loaded when first asked: only Office's calls by name need it.
  return platform::ModuleTypeInfo(__uuidof(IMirelo), info);
}

HRESULT CConnect::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT CConnect::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  platform::ComPtr<ITypeInfo> typeInfo;
  const HRESULT result = TypeInfo(typeInfo);
  if (SUCCEEDED(result)) *info = typeInfo.Detach();
  return result;
}

HRESULT CConnect::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  platform::ComPtr<ITypeInfo> typeInfo;
  const HRESULT result = TypeInfo(typeInfo);
  if (FAILED(result)) return result;
  return DispGetIDsOfNames(typeInfo.Get(), names, count, ids);
}

HRESULT CConnect::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments,
                         VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
  platform::ComPtr<ITypeInfo> typeInfo;
  const HRESULT loaded = TypeInfo(typeInfo);
  if (FAILED(loaded)) return loaded;
  return DispInvoke(static_cast<IMirelo*>(this), typeInfo.Get(), id, flags, arguments, result,
                    exception, argumentError);
}

// The ribbon's callbacks come with the ribbon itself; until then Office hears that
// they are not there.
HRESULT CConnect::Button_OnAction(IDispatch*) { return E_NOTIMPL; }
HRESULT CConnect::Control_GetScreentip(IDispatch*, BSTR* text) { return NotYet(text); }
HRESULT CConnect::Control_GetImage(IDispatch*, IPictureDisp** image) { return NotYet(image); }
HRESULT CConnect::Control_GetLabel(IDispatch*, BSTR* text) { return NotYet(text); }
HRESULT CConnect::Control_GetVisible(IDispatch*, VARIANT_BOOL* visible) { return NotYet(visible); }
HRESULT CConnect::Control_GetEnabled(IDispatch*, VARIANT_BOOL* enabled) { return NotYet(enabled); }

HRESULT CConnect::RibbonUI_OnLoad(IDispatch* pRibbon) {
  ribbon_ = platform::ComPtr<IDispatch>::Share(pRibbon);
  return S_OK;
}

HRESULT CConnect::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**) {
  return MIRELO_GUARDED_COM("CConnect::OnConnection", [&] {
    Connect(application);
    return S_OK;
  });
}

void CConnect::Connect(IDispatch* application) {
  if (!application) throw outlook::ComError(E_POINTER, u"No application to connect to");
  platform::ComPtr<IDispatch> outlook;
  const HRESULT asked = application->QueryInterface(kIidApplication, outlook.PutVoid());
  if (FAILED(asked)) throw outlook::ComError(asked, u"The application is not Outlook's");
  SetOutlookApplication(outlook);
  if (GetOutlookVersion() < 9) {
    ClearOutlookApplication();
    return;
  }

  LibTavrinInitRecord record = MakeLibTavrinInitRecord(outlook.Get());
  const ULONG before = ReferenceCount(*outlook.Get());
  const int initialised =
      support_.InitEx(reinterpret_cast<LibTavrinContext>(platform::ComModule::Handle()), &record);
  if (initialised != 0) {
    // Inactive until Outlook starts again: nothing of the application is kept.
    ClearOutlookApplication();
    return;
  }
  if (ReferenceCount(*outlook.Get()) != before) {
    LogError("OnConnection", 0, "ASSERT: outlook.application ref count changed!");
  }

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
  if (!InitCommonControlsEx(&controls)) {
    LogError("OnConnection", static_cast<int32_t>(GetLastError()), "InitCommonControlsEx");
  }
  SelectAddinLanguage(AddinLang());

  application_ = outlook;
  const LateBound late(application_, ObjectKind::Application, ids_);
  explorersCollection_ = ToObject(late.Get(u"Explorers"));
  ConnectEvents();
  if (auto active = ToObject(late.Call(u"ActiveExplorer")))
    ConnectExplorer(std::move(active), false);
}

void CConnect::ConnectEvents() {
  if (!explorersSink_) {
    explorersSink_ = EventSink::Create(kIidExplorersEvents, "CConnect::ConnectExplorer",
                                       {{kDispidNewExplorer, [this](const DISPPARAMS& arguments) {
                                           ConnectExplorer(ObjectArgument(arguments), true);
                                         }}});
  }
  if (!applicationSink_) {
    applicationSink_ = EventSink::Create(kIidApplicationEvents, "CConnect::OnQuit",
                                         {{kDispidQuit, [this](const DISPPARAMS&) { OnQuit(); }}});
  }
  // Without the events the add-in still works: its first explorer is served, and its
  // end comes with OnBeginShutdown and OnDisconnection. A connection that is connected
  // already is a fault of the caller and fails the connection.
  const auto connect = [](EventConnection& connection, IDispatch* source, const IID& events,
                          EventSink& sink, const char* what) {
    if (connection.IsConnected()) {
      throw outlook::ComError(E_UNEXPECTED, u"The events are connected already");
    }
    if (!source) {
      LogError("CConnect::OnConnection", E_POINTER, "%s: no event source", what);
      return;
    }
    try {
      connection.Connect(*source, events, sink);
    } catch (const outlook::ComError& error) {
      LogError("CConnect::OnConnection", error.Status(), "%s not connected", what);
    }
  };
  connect(explorersEvents_, explorersCollection_.Get(), kIidExplorersEvents, *explorersSink_.Get(),
          "ExplorersEvents");
  connect(applicationEvents_, application_.Get(), kIidApplicationEvents, *applicationSink_.Get(),
          "ApplicationEvents");
}

void CConnect::Initialise() {
  support_.InitComplete();
  SystemUserInterface ui;
  converter_ = std::make_unique<LumoCharConverter>(
      SupportedEncodingsList(SupportedEncodingsList::DefaultFile(), ui));
  publishedConverter = converter_.get();
  engine_ = std::make_unique<CLumoEngine>(
      LateBoundApplication(platform::ComPtr<IUnknown>::Share(application_.Get())),
      GetOutlookVersion());
  hiddenWnd_.Create(this);
  if (!mutex_) {
    mutex_.Reset(CreateMutexW(nullptr, TRUE, kAddinMutexName));
    if (!mutex_) {
      LogError("CConnect::ConnectExplorer", static_cast<int32_t>(GetLastError()), "CreateMutex");
    }
  }
  initialised_ = true;
}

void CConnect::ConnectExplorer(platform::ComPtr<IDispatch> explorer, bool isNew) {
  // An explorer only counts once the add-in is connected: an event that comes after
  // OnQuit (or before OnConnection) finds no application to serve it with.
  if (!application_) return;
  if (!explorer) throw outlook::ComError(E_POINTER, u"The explorer is Nothing");
  if (!initialised_) Initialise();
  explorers_.push_back(std::make_unique<CExplorer>(std::move(explorer), isNew, *this));
}

void CConnect::OnQuit() noexcept {
  explorers_.clear();
  explorersEvents_.Disconnect();
  applicationEvents_.Disconnect();
  // A source that still holds a sink reaches nothing of this object any more.
  if (explorersSink_) explorersSink_->Detach();
  if (applicationSink_) applicationSink_->Detach();
  explorersSink_.Reset();
  applicationSink_.Reset();
  if (initialised_) {
    engine_.reset();
    publishedConverter = nullptr;
    converter_.reset();
    // A later connection starts over: without the flag it would find no engine.
    initialised_ = false;
  }
  explorersCollection_.Reset();
  if (application_) {
    application_.Reset();
    ClearOutlookApplication();
  }
}

void CConnect::BeginShutdown() noexcept {
  mutex_.Reset();
  hiddenWnd_.Destroy();
}

HRESULT CConnect::OnDisconnection(ext_DisconnectMode mode, SAFEARRAY**) {
  ribbon_.Reset();
  // A user who unloads the add-in while Outlook runs gets neither Quit nor
  // OnBeginShutdown: the launcher must not find the add-in's mutex or window then.
  if (mode == ext_dm_UserClosed) {
    OnQuit();
    BeginShutdown();
  }
  return S_OK;
}

HRESULT CConnect::OnAddInsUpdate(SAFEARRAY**) { return S_OK; }

HRESULT CConnect::OnStartupComplete(SAFEARRAY**) { return S_OK; }

HRESULT CConnect::OnBeginShutdown(SAFEARRAY**) {
  BeginShutdown();
  return S_OK;
}

void CConnect::ShowSelectAction() {
  // The action chooser comes with the wizards.
  LogInfo(kDetailNormal, "CConnect::ShowSelectAction", "->");
}

HRESULT CreateConnect(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  try {
    return CConnect::Create()->QueryInterface(iid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace mirelo::addin
