// A COM add-in for the host's tests: it records what the host calls and which
// events reach it, so that a test can compare the order with Outlook's.

#include "tests/addin/test_addin/test_addin.h"

#include <windows.h>
#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "addin/variant_values.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/outlook_h.h"

namespace {

using platform::ComPtr;

// The add-in's live objects plus the server locks taken through LockServer. DllCanUnloadNow
// answers S_OK only at zero.
std::atomic<long> liveObjects{0};

void Record(const std::string& line) {
  // An unset variable gives a size of 0, and then nothing is recorded. The first call gives the
  // size including the terminator; the second gives the length without it, which the resize keeps.
  const DWORD size = GetEnvironmentVariableW(mirelo::test::kRecordVariable, nullptr, 0);
  if (size == 0) return;
  std::wstring file(size, L'\0');
  file.resize(GetEnvironmentVariableW(mirelo::test::kRecordVariable, file.data(), size));
  // The file is opened for each line and appended to, so lines from every object and every call
  // accumulate in order. Binary mode keeps '\n' as written.
  std::ofstream(file.c_str(), std::ios::app | std::ios::binary) << line << '\n';
}

// A dialog template in memory: the question's edit control, OK and Cancel.
class QuestionTemplate {
 public:
  // Builds the words in DLGTEMPLATE order: style, extended style, item count, position and size,
  // menu, class, and title. Because of DS_SETFONT, the point size and the typeface follow.
  QuestionTemplate() {
    Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    Dword(0);
    words_.push_back(3);  // controls
    Box(0, 0, 200, 70);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    Text(mirelo::test::kQuestionTitle);
    // The point size of the DS_SETFONT font.
    words_.push_back(8);
    Text(L"MS Shell Dlg");
    // The edit control the dialog procedure reads from on OK.
    Item(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 180, 14,
         mirelo::test::kQuestionEdit, 0x0081, L"");
    Item(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 40, 50, 14, IDOK, 0x0080,
         L"OK");
    Item(WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 110, 40, 50, 14, IDCANCEL, 0x0080,
         L"Cancel");
  }
  // Points into `words_`, so it is valid only while this object lives; AskWhenAsked keeps a static
  // instance.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Box(short x, short y, short cx, short cy) {
    for (const short value : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(value));
  }
  void Text(const wchar_t* text) {
    for (; *text; ++text) words_.push_back(static_cast<WORD>(*text));
    words_.push_back(0);
  }
  // Builds a DLGITEMTEMPLATE: style, extended style, position and size, id, class, text, and the
  // count of creation data.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD type,
            const wchar_t* text) {
    // Each item begins on a DWORD boundary.
    if (words_.size() % 2 != 0) words_.push_back(0);
    Dword(style);
    Dword(0);
    Box(x, y, cx, cy);
    words_.push_back(id);
    // 0xFFFF marks the next word as the atom of a predefined class rather than a class name.
    words_.push_back(0xFFFF);
    words_.push_back(type);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  std::vector<WORD> words_;
};

// TRUE for WM_INITDIALOG lets the system set the focus. FALSE for other non-command messages
// leaves them to the default handling.
INT_PTR CALLBACK Question(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    const HWND edit = GetDlgItem(dialog, mirelo::test::kQuestionEdit);
    const int length = GetWindowTextLengthW(edit);
    // Room for the text and its terminator. The resize keeps only what GetWindowTextW copied.
    std::wstring typed(static_cast<size_t>(length) + 1, L'\0');
    typed.resize(static_cast<size_t>(GetWindowTextW(edit, typed.data(), length + 1)));
    // Each UTF-16 unit is cast to a char, so only text in that range is recorded as typed.
    Record("Typed " + std::string(typed.begin(), typed.end()));
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    Record("Cancelled");
    EndDialog(dialog, IDCANCEL);
  }
  return TRUE;
}

// Does nothing unless the variable is set. Otherwise it shows the question modally, owned by the
// active window, and returns once OK or Cancel ends it.
void AskWhenAsked() {
  if (GetEnvironmentVariableW(mirelo::test::kAskVariable, nullptr, 0) == 0) return;
  static const QuestionTemplate question;
  DialogBoxIndirectParamW(nullptr, question.Get(), GetActiveWindow(), &Question, 0);
}

// The face of the add-in's buttons: the system's information icon as a picture.
platform::ComVariant InformationPicture() {
  // Information icon as a picture; VT_EMPTY if creation fails.
  PICTDESC description{};
  description.cbSizeofstruct = sizeof description;
  description.picType = PICTYPE_ICON;
  description.icon.hicon = LoadIconW(nullptr, IDI_INFORMATION);
  VARIANT picture;
  VariantInit(&picture);
  // A shared icon: the picture must not destroy it.
  if (SUCCEEDED(OleCreatePictureIndirect(&description, IID_IDispatch, FALSE,
                                         reinterpret_cast<void**>(&picture.pdispVal)))) {
    picture.vt = VT_DISPATCH;
  }
  // The returned value takes the VARIANT over, including the picture's reference when there is
  // one.
  return platform::ComVariant::Attach(picture);
}

// A member of `object` by name, as an add-in reaches Outlook: arguments in the
// order the member declares them. Throws the failing status.
platform::ComVariant Call(IDispatch* object, const wchar_t* name, WORD flags,
                          std::vector<platform::ComVariant> arguments = {}) {
  // Looks up the member's id by name, then invokes it.
  if (!object) throw E_POINTER;
  DISPID id = 0;
  auto* names = const_cast<LPOLESTR>(name);
  HRESULT status = object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(status)) throw status;
  std::vector<VARIANT> reversed;
  // IDispatch takes arguments last first. Add(1, missing, missing, missing, true) therefore
  // arrives with true in rgvarg[0]. These are shallow copies; `arguments` keeps owning the values
  // through Invoke.
  for (auto at = arguments.rbegin(); at != arguments.rend(); ++at) reversed.push_back(at->Get());
  // Declared outside the if, so the pointer stored in `parameters` stays valid through Invoke. A
  // property put must name its single argument DISPID_PROPERTYPUT.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &named;
    parameters.cNamedArgs = 1;
  }
  platform::ComVariant result;
  status = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result.Put(),
                          nullptr, nullptr);
  if (FAILED(status)) throw status;
  return result;
}

ComPtr<IDispatch> ObjectOf(const platform::ComVariant& value) {
  // Anything other than a non-null object throws E_POINTER. Share adds a reference, so the result
  // outlives `value`.
  if (value.Type() != VT_DISPATCH || !value.Get().pdispVal) throw E_POINTER;
  return ComPtr<IDispatch>::Share(value.Get().pdispVal);
}

ComPtr<IDispatch> Get(IDispatch* object, const wchar_t* name) {
  // A property that must be an object; other results throw E_POINTER through ObjectOf.
  return ObjectOf(Call(object, name, DISPATCH_PROPERTYGET));
}

void Put(IDispatch* object, const wchar_t* name, platform::ComVariant value) {
  Call(object, name, DISPATCH_PROPERTYPUT, {std::move(value)});
}

// The add-in's objects count themselves in its own number, which DllCanUnloadNow
// answers from.
struct TestAddinObjects {
  static void ObjectCreated() noexcept { ++liveObjects; }
  static void ObjectDestroyed() noexcept { --liveObjects; }
};

template <typename... Interfaces>
using Object = platform::ComObjectCountedBy<TestAddinObjects, Interfaces...>;

// IDispatch that the host calls only by dispatch id: no type information.
template <typename Interface>
class Dispatch : public Object<Interface> {
 public:
  // Answers only that there is no type information, and refuses names, since callers of these
  // objects use dispatch ids.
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

// An event sink: hands each event's dispatch id and arguments to `heard`.
using Heard = std::function<void(DISPID, DISPPARAMS*)>;

class Sink : public Dispatch<IDispatch> {
 public:
  // `events` is the id of the event interface that this sink answers as well as IDispatch.
  Sink(IID events, Heard heard) : events_(events), heard_(std::move(heard)) {}
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    // No exception leaves a COM method.
    try {
      heard_(id, parameters);
    } catch (...) {
      return E_FAIL;
    }
    return S_OK;
  }

 private:
  // Beyond the interfaces the base answers, the event interface's id gives this IDispatch, so a
  // source that asks for its events interface gets the sink.
  void* OtherInterface(REFIID iid) noexcept override {
    return IsEqualIID(iid, events_) ? static_cast<IDispatch*>(this) : nullptr;
  }

  IID events_;
  Heard heard_;
};

// An advised sink, unadvised when it goes.
class Connection {
 public:
  // If any step fails, `point_` is left empty and the destructor unadvises nothing. After Advise,
  // the connection point holds the sink, and the local pointer gives its own reference up when the
  // constructor ends.
  Connection(IUnknown* source, IID events, Heard heard) {
    ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()))) return;
    if (FAILED(container->FindConnectionPoint(events, point_.Put()))) return;
    auto sink =
        ComPtr<IDispatch>::Attach(std::make_unique<Sink>(events, std::move(heard)).release());
    if (FAILED(point_->Advise(sink.Get(), &cookie_))) point_.Reset();
  }
  ~Connection() {
    // Only connections that were advised unadvise, using the cookie Advise returned.
    if (point_) point_->Unadvise(cookie_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

 private:
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// The ribbon of the test add-in: one tab, one group, one button whose label comes
// from a callback.
constexpr const wchar_t* kRibbonMarkup =
    L"<customUI xmlns=\"http://schemas.microsoft.com/office/2006/01/customui\" "
    L"onLoad=\"Ribbon_OnLoad\">"
    L"<ribbon><tabs><tab id=\"MireloTestTab\" label=\"Mirelo Test\">"
    L"<group id=\"MireloTestGroup\" label=\"Test Group\">"
    L"<button id=\"MireloTestButton\" getLabel=\"Control_GetLabel\" "
    L"screentip=\"Counts its clicks\" onAction=\"Button_OnAction\" size=\"large\" "
    L"getImage=\"Control_GetImage\"/>"
    L"</group></tab></tabs></ribbon></customUI>";

// The ribbon callbacks by name, as the host looks them up.
enum Callback : DISPID { kOnAction = 1, kGetLabel, kOnLoad, kGetImage };

// Records each host call. With `refuse` set, from the failing class id, OnConnection fails and
// nothing is connected.
class Connect : public Object<IDTExtensibility2, IRibbonExtensibility> {
 public:
  explicit Connect(bool refuse) : refuse_(refuse) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // Maps the four callback names from the ribbon markup to their Callback ids, one name per call.
  // Any other name gives DISPID_UNKNOWN.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override {
    if (count != 1) return DISP_E_UNKNOWNNAME;
    const std::wstring name = names[0];
    if (name == L"Button_OnAction") {
      *ids = kOnAction;
    } else if (name == L"Control_GetLabel") {
      *ids = kGetLabel;
    } else if (name == L"Ribbon_OnLoad") {
      *ids = kOnLoad;
    } else if (name == L"Control_GetImage") {
      *ids = kGetImage;
    } else {
      *ids = DISPID_UNKNOWN;
      return DISP_E_UNKNOWNNAME;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    // Each callback takes one argument: the control, or the ribbon for onLoad.
    if ((id == kOnAction || id == kGetLabel || id == kOnLoad || id == kGetImage) &&
        (!parameters || parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_DISPATCH)) {
      // Checked only for the four callbacks; any other id falls through to DISP_E_MEMBERNOTFOUND.
      return DISP_E_BADPARAMCOUNT;
    }
    switch (id) {
      case kOnAction: Clicked(); return S_OK;
      case kGetLabel:
        // The label is the callback's [out, retval] parameter: Invoke's result.
        if (!result) return E_POINTER;
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocString(L"Test Button");
        return S_OK;
      case kOnLoad: Record("Ribbon_OnLoad"); return S_OK;
      case kGetImage:
        if (!result) return E_POINTER;
        *result = InformationPicture().Detach();
        return S_OK;
      default: break;
    }
    // The result is left empty for an id that has no member.
    if (result) VariantInit(result);
    return DISP_E_MEMBERNOTFOUND;
  }

  // Records every ribbon id the host asks for. Only the Explorer gets markup; any other id gets
  // null with S_OK, which means no ribbon.
  HRESULT STDMETHODCALLTYPE GetCustomUI(BSTR ribbonId, BSTR* markup) override {
    if (!markup) return E_POINTER;
    const std::wstring id = ribbonId ? ribbonId : L"";
    Record("GetCustomUI " + std::string(id.begin(), id.end()));
    *markup = id == L"Microsoft.Outlook.Explorer" ? SysAllocString(kRibbonMarkup) : nullptr;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch*,
                                         SAFEARRAY**) override {
    if (refuse_) {
      Record("Refused");
      return E_FAIL;
    }
    Record("OnConnection " + std::to_string(static_cast<int>(mode)));
    // Order: keep the application, advise its events, advise the Explorers events, then add the
    // button and watch the explorer already active. A failing Call records "OnConnection failed"
    // and returns its status; connections made before the failure stay until OnDisconnection or
    // destruction.
    try {
      application_ = ComPtr<IDispatch>::Share(application);
      applicationEvents_ = std::make_unique<Connection>(application, __uuidof(::ApplicationEvents),
                                                        [](DISPID id, DISPPARAMS*) {
                                                          // Of the application's events, only 0xF007 is
                                                          // recorded, as "Quit".
                                                          if (id == 0xF007) Record("Quit");
                                                        });
      const auto explorers = Get(application, L"Explorers");
      explorersEvents_ = std::make_unique<Connection>(explorers.Get(), __uuidof(::ExplorersEvents),
                                                      [this](DISPID id, DISPPARAMS*) {
                                                        // For 0xF001, which is recorded as "NewExplorer",
                                                        // the then active explorer gets a button and a watch
                                                        // of its own. The lambda captures `this`, which owns
                                                        // the connection, so the connection cannot outlive
                                                        // it.
                                                        if (id != 0xF001) return;
                                                        Record("NewExplorer");
                                                        AddButton();
                                                        WatchExplorer();
                                                      });
      AddButton();
      WatchExplorer();
    } catch (HRESULT status) {
      Record("OnConnection failed");
      return status;
    } catch (const std::exception&) {
      return E_FAIL;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDisconnection(ext_DisconnectMode mode, SAFEARRAY**) override {
    Record("OnDisconnection " + std::to_string(static_cast<int>(mode)));
    // Unadvises in the reverse order of advising: buttons and explorers first, then Explorers,
    // then the application's events, and releases the application last.
    clickEvents_.clear();
    explorerEvents_.clear();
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
  // Outlook 2000 to 2007: a button on the active explorer's "Standard" toolbar,
  // whose clicks are counted. Outlook 2010 asks for the ribbon instead.
  void AddButton() {
    const auto text = Call(application_.Get(), L"Version", DISPATCH_PROPERTYGET);
    // _wtoi reads the leading digits, so "14.0.4760.1000" gives 14 and the method returns. A
    // version that is not text gives 0, which takes the toolbar path.
    const int major = text.Type() == VT_BSTR ? _wtoi(text.Get().bstrVal) : 0;
    if (major >= 14) return;
    const auto explorer = Call(application_.Get(), L"ActiveExplorer", DISPATCH_METHOD);
    if (explorer.Type() != VT_DISPATCH || !explorer.Get().pdispVal) return;
    const auto bars = Get(explorer.Get().pdispVal, L"CommandBars");
    // "Standard" is asked for as both method and property, and must be an object.
    const auto standard = ObjectOf(Call(bars.Get(), L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                        {platform::ComVariant(std::u16string_view(u"Standard"))}));
    const auto controls = Get(standard.Get(), L"Controls");
    // Adds a control with the arguments in the order Add declares them; the result must be an
    // object.
    const auto button = ObjectOf(
        Call(controls.Get(), L"Add", DISPATCH_METHOD,
             {platform::ComVariant(1), mirelo::addin::MissingValue(), mirelo::addin::MissingValue(),
              mirelo::addin::MissingValue(), mirelo::addin::BoolValue(true)}));
    Put(button.Get(), L"Style", platform::ComVariant(3));
    Put(button.Get(), L"Picture", InformationPicture());
    Put(button.Get(), L"Caption", platform::ComVariant(std::u16string_view(u"Mirelo Test")));
    Put(button.Get(), L"Tag", platform::ComVariant(std::u16string_view(u"Mirelo.Test.Button")));
    Put(button.Get(), L"TooltipText",
        platform::ComVariant(std::u16string_view(u"Counts its clicks")));
    // One more connection for each button added; event id 1 counts as a click.
    clickEvents_.push_back(std::make_unique<Connection>(
        button.Get(), __uuidof(::_CommandBarButtonEvents), [this](DISPID id, DISPPARAMS*) {
          if (id == 1) Clicked();
        }));
    Record("Button added");
  }

  // The events of the active explorer. A switch to "Tasks" is cancelled.
  void WatchExplorer() {
    const auto explorer = Call(application_.Get(), L"ActiveExplorer", DISPATCH_METHOD);
    if (explorer.Type() != VT_DISPATCH || !explorer.Get().pdispVal) return;
    explorerEvents_.push_back(std::make_unique<Connection>(
        explorer.Get().pdispVal, __uuidof(::ExplorerEvents), [](DISPID id, DISPPARAMS* arguments) {
          if (id == 0xF004) Record("ViewSwitch");
          if (id == 0xF008) Record("Close");
          // Of the explorer's events, 0xF004 and 0xF008 are only recorded, and 0xF003 is handled
          // below.
          if (id != 0xF003) return;
          // NewFolder, then Cancel by reference; Invoke's order is the reverse.
          if (!arguments || arguments->cArgs != 2 ||
              arguments->rgvarg[0].vt != (VT_BOOL | VT_BYREF)) {
            Record("BeforeFolderSwitch with wrong arguments");
            return;
          }
          // rgvarg[1] is the new folder, because the arguments arrive in reverse order.
          const auto name = Call(arguments->rgvarg[1].pdispVal, L"Name", DISPATCH_PROPERTYGET);
          const std::u16string folder = platform::Bstr::TextOf(name.Get().bstrVal);
          const bool cancel = folder == u"Tasks";
          // Writing through the by-reference Cancel stops the switch. A switch to "Tasks" records
          // "BeforeFolderSwitch Tasks cancelled".
          if (cancel) *arguments->rgvarg[0].pboolVal = VARIANT_TRUE;
          Record("BeforeFolderSwitch " + std::string(folder.begin(), folder.end()) +
                 (cancel ? " cancelled" : ""));
        }));
  }

  void Clicked() {
    // Clicks are numbered from 1 for this Connect, from the toolbar and the ribbon alike.
    Record("Click " + std::to_string(++clicks_));
    RecordSelection();
    AskWhenAsked();
  }

  // The subjects of the active explorer's selection, when it has one.
  void RecordSelection() {
    // A failing Call records "Selection failed" rather than ending the click.
    try {
      const auto explorer = Call(application_.Get(), L"ActiveExplorer", DISPATCH_METHOD);
      if (explorer.Type() != VT_DISPATCH || !explorer.Get().pdispVal) return;
      const auto selection = Get(explorer.Get().pdispVal, L"Selection");
      const auto count = Call(selection.Get(), L"Count", DISPATCH_PROPERTYGET);
      std::string line = "Selected";
      for (long i = 1; i <= count.Get().lVal; ++i) {
        const auto item =
            ObjectOf(Call(selection.Get(), L"Item", DISPATCH_METHOD, {platform::ComVariant(i)}));
        const auto subject = Call(item.Get(), L"Subject", DISPATCH_PROPERTYGET);
        const std::u16string text = platform::Bstr::TextOf(subject.Get().bstrVal);
        // Two selected items with subjects A and B give "Selected A B"; an empty selection records
        // nothing.
        line += " " + std::string(text.begin(), text.end());
      }
      if (count.Get().lVal > 0) Record(line);
    } catch (HRESULT) {
      Record("Selection failed");
    }
  }

  bool refuse_;
  int clicks_ = 0;
  ComPtr<IDispatch> application_;
  std::unique_ptr<Connection> applicationEvents_;
  std::unique_ptr<Connection> explorersEvents_;
  // One connection per button that AddButton added, kept until OnDisconnection.
  std::vector<std::unique_ptr<Connection>> clickEvents_;
  std::vector<std::unique_ptr<Connection>> explorerEvents_;
};

class Factory : public Object<IClassFactory> {
 public:
  explicit Factory(bool refuse) : refuse_(refuse) {}
  // Aggregation is refused. `connect` holds the new object only for this call; the caller keeps
  // whatever QueryInterface gives it.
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
  // Locks are counted in the same number as objects, so a locked server cannot unload.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    liveObjects += lock ? 1 : -1;
    return S_OK;
  }

 private:
  bool refuse_;
};

}  // namespace

// Serves two classes. The failing class gets a factory whose objects refuse OnConnection; any
// other class id gets CLASS_E_CLASSNOTAVAILABLE.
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
