#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "standins/outlook/host/host_log.h"
#include "standins/outlook/host/ribbons.h"
#include "standins/outlook/outlook_h.h"

namespace mirelo::outlook_host {

// Outlook's list of COM add-ins, below the current user.
inline constexpr const char16_t* kAddinsKey = u"Software\\Microsoft\\Office\\Outlook\\Addins";

// The add-ins of one run of the host, called through IDTExtensibility2 as Outlook
// calls them. Each call of each add-in goes to the log with its status.
class Addins {
 public:
  explicit Addins(HostLog& log) : log_(log) {}
  Addins(const Addins&) = delete;
  Addins& operator=(const Addins&) = delete;

  // Every add-in of the list with LoadBehavior 3 (load at startup), created and
  // given OnConnection; then OnAddInsUpdate and OnStartupComplete to each that
  // connected. One that cannot be created or refuses OnConnection gets
  // LoadBehavior 2, as Outlook marks it, and the others go on. With `ribbons`
  // (Outlook 2010) each connected add-in is asked for its ribbon right after it
  // connected; `invalidate` is what its ribbon's Invalidate does.
  void Start(IDispatch* application, Ribbons* ribbons, const std::function<void()>& invalidate);

  void BeginShutdown();
  // OnDisconnection (the host shuts down), then the add-ins are let go.
  void Disconnect();

 private:
  struct Addin {
    std::u16string progId;
    platform::ComPtr<IDTExtensibility2> object;
  };
  void Connect(const std::u16string& progId, IDispatch* application, Ribbons* ribbons,
               const std::function<void()>& invalidate);
  void MarkFailed(const std::u16string& progId);
  // Calls `call` on every connected add-in, each with a custom array of its own.
  template <typename Call>
  void Each(const char16_t* name, Call&& call);

  HostLog& log_;
  std::vector<Addin> connected_;
};

}  // namespace mirelo::outlook_host
