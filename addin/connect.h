#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <vector>

#include "addin/dispatch_ids.h"
#include "addin/event_connection.h"
#include "addin/event_sink.h"
#include "addin/explorer.h"
#include "addin/hidden_wnd.h"
#include "addin/hidden_wnd_notify.h"
#include "addin/mirelo_h.h"
#include "engine/core/lib_tavrin.h"
#include "engine/core/lumo_char_converter.h"
#include "engine/lumo_engine.h"
#include "platform/unique_handle.h"
#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

// Outlook's event interfaces and the events the add-in answers.
inline constexpr IID kIidExplorersEvents = {
    0x00063078, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID kIidApplicationEvents = {
    0x0006304e, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr DISPID kDispidNewExplorer = 0xF001;
inline constexpr DISPID kDispidQuit = 0xF007;

// The add-in mutex: the launcher knows by it that the add-in runs.
inline constexpr const wchar_t* kAddinMutexName = L"Tavrin.Mirelo.Addin";

// The class Outlook creates: for the life of the connection it owns the application,
// the engine, the character-set converter, one CExplorer per explorer window, the
// command window and the add-in mutex. Apartment-threaded: every call comes on
// Outlook's user-interface thread.
class CConnect : public platform::ComObject<IMirelo, IDTExtensibility2>, public IHiddenWndNotify {
 public:
  // A new object with one reference; `support` is the support library it initialises.
  static platform::ComPtr<CConnect> Create(CLibTavrin& support = LibTavrin());

  explicit CConnect(CLibTavrin& support);
  ~CConnect() override;

  // IDispatch (IMirelo's, which Office calls by name).
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override;

  // IMirelo: the ribbon's callbacks.
  HRESULT STDMETHODCALLTYPE Button_OnAction(IDispatch* pControl) override;
  HRESULT STDMETHODCALLTYPE Control_GetScreentip(IDispatch* pControl, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE Control_GetImage(IDispatch* pControl, IPictureDisp** image) override;
  HRESULT STDMETHODCALLTYPE Control_GetLabel(IDispatch* pControl, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE Control_GetVisible(IDispatch* pControl,
                                               VARIANT_BOOL* pvarfVisible) override;
  HRESULT STDMETHODCALLTYPE RibbonUI_OnLoad(IDispatch* pRibbon) override;
  HRESULT STDMETHODCALLTYPE Control_GetEnabled(IDispatch* pControl,
                                               VARIANT_BOOL* pvarfEnabled) override;

  // IDTExtensibility2.
  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, ext_ConnectMode mode,
                                         IDispatch* addInInstance, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

  // IHiddenWndNotify.
  void ShowSelectAction() override;

  // An explorer window to serve; the first one also brings up the engine, the
  // converter, the command window and the mutex.
  void ConnectExplorer(platform::ComPtr<IDispatch> explorer, bool isNew);
  // Outlook closes: the explorers, the events, the engine and the converter go.
  void OnQuit() noexcept;

  // What the connection holds, for the tests and the later parts of the add-in.
  bool IsInitialised() const noexcept { return initialised_; }
  size_t ExplorerCount() const noexcept { return explorers_.size(); }
  CLumoEngine* Engine() const noexcept { return engine_.get(); }
  LumoCharConverter* Converter() const noexcept { return converter_.get(); }
  HWND CommandWindow() const noexcept { return hiddenWnd_.Handle(); }
  HANDLE Mutex() const noexcept { return mutex_.Get(); }
  IDispatch* Application() const noexcept { return application_.Get(); }
  IDispatch* Ribbon() const noexcept { return ribbon_.Get(); }
  bool AreExplorersEventsConnected() const noexcept { return explorersEvents_.IsConnected(); }
  bool AreApplicationEventsConnected() const noexcept { return applicationEvents_.IsConnected(); }
  // The sinks Outlook's events reach: NewExplorer, and Quit.
  IDispatch* ExplorersSink() const noexcept { return explorersSink_.Get(); }
  IDispatch* ApplicationSink() const noexcept { return applicationSink_.Get(); }

 private:
  void Connect(IDispatch* application);
  void ConnectEvents();
  void Initialise();
  void BeginShutdown() noexcept;
  HRESULT TypeInfo(platform::ComPtr<ITypeInfo>& info) noexcept;

  CLibTavrin& support_;
  platform::ComPtr<IDispatch> application_;
  platform::ComPtr<IDispatch> ribbon_;
  platform::ComPtr<IDispatch> explorersCollection_;
  std::shared_ptr<DispatchIds> ids_ = std::make_shared<DispatchIds>();
  std::unique_ptr<LumoCharConverter> converter_;
  std::unique_ptr<CLumoEngine> engine_;
  bool initialised_ = false;
  std::vector<std::unique_ptr<CExplorer>> explorers_;
  platform::UniqueKernelHandle mutex_;
  CHiddenWnd hiddenWnd_;
  platform::ComPtr<EventSink> explorersSink_;
  platform::ComPtr<EventSink> applicationSink_;
  EventConnection explorersEvents_;
  EventConnection applicationEvents_;
};

// The class factory's way to make a Connect.
HRESULT CreateConnect(REFIID iid, void** object) noexcept;

// The process's character-set converter while an add-in is initialised, else null.
LumoCharConverter* CharConverter() noexcept;

}  // namespace mirelo::addin
