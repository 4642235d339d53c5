#include "addin/running_outlook.h"

#include <windows.h>
#include <objbase.h>

#include <chrono>
#include <thread>

#include "addin/late_bound_outlook.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::addin {
namespace {

// What COM answers while a server that just let go of its last client is still
// ending: the next activation starts a new one once it is gone, so it is worth
// asking again for a while rather than failing a command that came a moment early.
// The activation call itself fails (RPC_S_CALL_FAILED) when the server exits while
// it answers.
bool ServerIsEnding(HRESULT result) {
  return result == CO_E_SERVER_STOPPING || result == CO_E_SERVER_EXEC_FAILURE ||
         result == RPC_E_DISCONNECTED || result == RPC_E_SERVER_DIED ||
         result == RPC_E_SERVER_DIED_DNE ||
         result == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
         result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) ||
         result == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED_DNE);
}

constexpr auto kEndingServerWait = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(100);

}  // namespace

std::shared_ptr<outlook::Application> ConnectToOutlook() {
  CLSID clsid;
  HRESULT result = CLSIDFromProgID(L"Outlook.Application", &clsid);
  if (FAILED(result)) {
    throw outlook::ComError(result, u"Outlook.Application is not registered on this machine");
  }
  // Outlook runs in a process of its own; an in-process class under that name
  // would not be Outlook.
  platform::ComPtr<IUnknown> application;
  const auto giveUp = std::chrono::steady_clock::now() + kEndingServerWait;
  for (;;) {
    result =
        CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, application.PutVoid());
    if (SUCCEEDED(result) || !ServerIsEnding(result) || std::chrono::steady_clock::now() >= giveUp)
      break;
    std::this_thread::sleep_for(kRetryPause);
  }
  if (FAILED(result)) throw outlook::ComError(result, u"Outlook cannot be started");
  return LateBoundApplication(std::move(application));
}

}  // namespace mirelo::addin
