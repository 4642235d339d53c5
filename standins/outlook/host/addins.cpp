/*
 * Loads the COM add-ins registered under the current user's add-in key and drives them through
 * IDTExtensibility2. Start connects each add-in whose LoadBehavior is 3, then sends OnAddInsUpdate
 * and OnStartupComplete to those that connected. BeginShutdown and Disconnect send the closing
 * calls, and Disconnect also drops the add-ins. An add-in that cannot be created or fails
 * OnConnection gets LoadBehavior 2 written back, and the calls and their statuses go to the log.
 */
#include "standins/outlook/host/addins.h"

#include <objbase.h>

#include "engine/core/outlook/com_error.h"
#include "platform/registry.h"
#include "platform/utf.h"

namespace mirelo::outlook_host {
namespace {

// Only exactly 3 loads. The 0 returned for a missing key or value is skipped, and so is any other
// value.
constexpr uint32_t kLoadAtStartup = 3;
constexpr uint32_t kNotLoaded = 2;

// The `custom` argument of every IDTExtensibility2 call: an empty array of
// variants, which the callee may replace, so it is the callee's to free then.
class CustomArray {
 public:
  // A zero-length, one-dimensional array of VARIANTs with a lower bound of 0.
  CustomArray() : array_(SafeArrayCreateVector(VT_VARIANT, 0, 0)) {
    if (!array_) throw outlook::ComError(E_OUTOFMEMORY, u"No array for the add-in's call");
  }
  ~CustomArray() {
    // Destroys whatever array_ holds at the end, which is the callee's replacement if it swapped
    // one in through Put.
    if (array_) SafeArrayDestroy(array_);
  }
  CustomArray(const CustomArray&) = delete;
  CustomArray& operator=(const CustomArray&) = delete;
  SAFEARRAY** Put() { return &array_; }

 private:
  SAFEARRAY* array_;
};

std::vector<std::u16string> ListedAddins() {
  std::error_code error;
  const auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser, kAddinsKey,
                                               platform::kKeyRead, error);
  // A missing or unreadable key means there are no add-ins, not an error.
  if (error) return {};
  return key.SubKeyNames(error);
}

uint32_t LoadBehavior(const std::u16string& progId) {
  std::error_code error;
  const auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser,
                                               std::u16string(kAddinsKey) + u"\\" + progId,
                                               platform::kKeyRead, error);
  if (error) return 0;
  // A missing or unreadable LoadBehavior reads as 0, which never equals kLoadAtStartup.
  return key.ReadDword(u"LoadBehavior", error).value_or(0);
}

}  // namespace

void Addins::Start(IDispatch* application, Ribbons* ribbons,
                   const std::function<void()>& invalidate) {
  for (const auto& progId : ListedAddins()) {
    if (LoadBehavior(progId) == kLoadAtStartup) Connect(progId, application, ribbons, invalidate);
  }
  Each(u"OnAddInsUpdate",
       [](IDTExtensibility2* addin, SAFEARRAY** custom) { return addin->OnAddInsUpdate(custom); });
  Each(u"OnStartupComplete", [](IDTExtensibility2* addin, SAFEARRAY** custom) {
    return addin->OnStartupComplete(custom);
  });
}

void Addins::BeginShutdown() {
  Each(u"OnBeginShutdown",
       [](IDTExtensibility2* addin, SAFEARRAY** custom) { return addin->OnBeginShutdown(custom); });
}

void Addins::Disconnect() {
  Each(u"OnDisconnection", [](IDTExtensibility2* addin, SAFEARRAY** custom) {
    return addin->OnDisconnection(ext_dm_HostShutdown, custom);
  });
  // Cleared only after the round, so every connected add-in first gets OnDisconnection; clearing
  // then releases the host's references.
  connected_.clear();
}

void Addins::Connect(const std::u16string& progId, IDispatch* application, Ribbons* ribbons,
                     const std::function<void()>& invalidate) {
  // Widening each char16_t to wchar_t is exact on Windows, where both are UTF-16 code units.
  const std::wstring name(progId.begin(), progId.end());
  CLSID clsid;
  HRESULT status = CLSIDFromProgID(name.c_str(), &clsid);
  platform::ComPtr<IDTExtensibility2> addin;
  if (SUCCEEDED(status)) {
    // Only in-process servers are created.
    status = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IDTExtensibility2),
                              addin.PutVoid());
  }
  log_.Call(u"Create", progId, status);
  if (FAILED(status)) {
    MarkFailed(progId);
    return;
  }
  // Outlook hands each add-in its COMAddIn object; ours has no use for one.
  CustomArray custom;
  // ext_cm_Startup tells the add-in it is loading as the host starts. The COMAddIn argument is
  // null.
  status = addin->OnConnection(application, ext_cm_Startup, nullptr, custom.Put());
  log_.Call(u"OnConnection", progId, status);
  if (FAILED(status)) {
    MarkFailed(progId);
    return;
  }
  // Ribbons are asked only after OnConnection succeeds, so a failed add-in is never asked for a
  // ribbon.
  if (ribbons) ribbons->Ask(progId, addin.Get(), invalidate);
  // Only add-ins that reach this point receive the later rounds run by Each.
  connected_.push_back({progId, std::move(addin)});
}

void Addins::MarkFailed(const std::u16string& progId) {
  std::error_code error;
  const auto key = platform::RegistryKey::Open(platform::RegistryRoot::CurrentUser,
                                               std::u16string(kAddinsKey) + u"\\" + progId,
                                               platform::kKeySetValue, error);
  // If the key cannot be opened, error stays set and nothing is written; the log line then says
  // "not written".
  if (!error) error = key.WriteDword(u"LoadBehavior", kNotLoaded);
  log_.Write(u"LoadBehavior " + progId + (error ? u" not written" : u" = 2"));
}

template <typename Call>
void Addins::Each(const char16_t* name, Call&& call) {
  // A copy: an add-in's call may run the message loop, and nothing it does there
  // may change whom this round reaches.
  const auto addins = connected_;
  for (const auto& addin : addins) {
    // Each call gets a fresh empty array, so an array one add-in returns never reaches the next.
    CustomArray custom;
    // Each status is only logged. A failing add-in stays connected and still receives the later
    // rounds.
    log_.Call(name, addin.progId, call(addin.object.Get(), custom.Put()));
  }
}

}  // namespace mirelo::outlook_host
